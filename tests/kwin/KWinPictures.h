#pragma once
// What the KWin tests compare files with: KWin's own pictures of the workspace, the test
// window's known pixels, and the first pixel where two pictures differ.
#include <string>

#include "platform/kwin/ScreenShot2.h"
#include "tests/support/Decoders.h"

namespace kwintest {

// KWin's own picture of a rectangle of the workspace, as RGB.
testsupport::RGBImage KWinPicture(const kwin::TScreenShot2& screenShot, const gfx::TRect& rect);

// The active window's frame as a capture must show it: KWin's picture of the frame's
// rectangle once its arrival animation has settled, except where the frame itself is not
// opaque (its rounded corners): there the screen shows KWin's shadow beneath, which a
// capture never has, so those pixels are the frame's own laid over black. Empty when
// KWin's window capture shows no frame of the window's size. *translucent counts the
// pixels that were not opaque.
testsupport::RGBImage SettledFramePicture(const kwin::TScreenShot2& screenShot, int* translucent = nullptr);

// The test window's known picture (its client area).
testsupport::RGBImage TestWindowPicture();

}  // namespace kwintest
