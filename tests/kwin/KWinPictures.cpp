/*
 * Builds the expected pictures for the KWin tests from KWin's own screenshots. KWinPicture
 * captures one rectangle and converts it to RGB. SettledFramePicture first captures the active
 * window to learn its frame rectangle, then pictures that rectangle until two pictures in a row
 * match, captures the window again, finds the frame inside that capture, and replaces every
 * non-opaque frame pixel with the capture's colour laid over black.
 */
#include "tests/kwin/KWinPictures.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/kwin/RawImage.h"
#include "tests/support/wayland/TestWindowPicture.h"

namespace kwintest {

using testsupport::RGBImage;
using namespace std::chrono_literals;

RGBImage KWinPicture(const kwin::TScreenShot2& screenShot, const gfx::TRect& rect) {
  const kwin::TRawImage image = screenShot.CaptureArea(rect);
  // The raw image holds only the requested rectangle, so it is converted from its own origin.
  return testsupport::ToRGB(*kwin::ToBitmap(image, {0, 0, rect.Width(), rect.Height()}));
}

RGBImage SettledFramePicture(const kwin::TScreenShot2& screenShot, int* translucent) {
  kwin::TWindowCapture window = screenShot.CaptureActiveWindow(true);
  const kwin::TKWinWindowInfo info = screenShot.WindowInfo(window.windowId);
  // KWin animates a new window's arrival and its frame's activation: wait until two
  // pictures of the frame, a moment apart, are the same.
  RGBImage frame = KWinPicture(screenShot, info.frame);
  // At most 20 more pictures, 250 ms apart; if none matches its predecessor, the last one is used.
  for (int tries = 0; tries < 20; ++tries) {
    std::this_thread::sleep_for(250ms);
    RGBImage again = KWinPicture(screenShot, info.frame);
    const bool settled = again.pixels == frame.pixels;
    frame = std::move(again);
    if (settled) break;
  }
  window = screenShot.CaptureActiveWindow(true);  // the frame as it is now, settled
  const auto inCapture = kwin::FindFrame(window.image, info.frame.Width(), info.frame.Height());
  // The result is empty when no frame of the window's size is found or the capture is not straight
  // ARGB32, since the blend below multiplies each channel by alpha.
  if (!inCapture || window.image.format != kwin::RawARGB32) return {};
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      // Frame pixel (x, y) sits at the found frame offset within the capture, one row every stride
      // bytes and four bytes per pixel.
      const std::uint8_t* p = window.image.pixels.data() + (inCapture->Top + y) * window.image.stride +
                              (inCapture->Left + x) * 4;  // blue, green, red, alpha
      if (p[3] == 0xFF) continue;
      if (translucent != nullptr) ++*translucent;
      std::uint8_t* e = frame.pixels.data() + (static_cast<std::size_t>(y) * frame.width + x) * 3;
      // Output channel c takes p[2 - c], turning blue, green, red into red, green, blue, scaled by
      // alpha with rounding: red 200 at alpha 128 gives (25600 + 127) / 255 = 100.
      for (int c = 0; c < 3; ++c) e[c] = static_cast<std::uint8_t>((p[2 - c] * p[3] + 127) / 255);
    }
  }
  return frame;
}

RGBImage TestWindowPicture() { return testwindow::Picture(testwindow::DefaultWidth, testwindow::DefaultHeight); }

}  // namespace kwintest
