#pragma once
// A desktop that captures in two steps, as X11 and Win32 do: where the surface lies on
// the screen, then a copy of those pixels from the screen; the title is read afterwards.
#include <memory>
#include <string>

#include "app/ports/Desktop.h"
#include "gfx/Bitmap.h"
#include "gfx/PixelFormat.h"

namespace app {

class TRegionCopyDesktop : public IDesktop {
 public:
  // One answer sizes the bitmap and drives the copy, so a window that moves in between
  // cannot give a size from one place and pixels from another.
  TSurfaceCapture CaptureSurface(WindowHandle window, TSurface surface) final {
    TSurfaceCapture capture{std::make_unique<gfx::TBitmap>(), std::string()};
    const TCaptureRegion region = CaptureRegion(window, surface);
    gfx::TBitmap& bitmap = *capture.bitmap;
    bitmap.SetPixelFormat(ScreenPixelFormat());
    bitmap.SetWidth(region.Width());
    bitmap.SetHeight(region.Height());
    CopyToBitmap(region, bitmap);
    if (surface != TSurface::Desktop) capture.title = GetWindowText(window);
    return capture;
  }

  // Where the surface of the window lies on the screen now, asked once per capture.
  // A window that no longer exists raises EScreenReadError (WindowVanishedText).
  virtual TCaptureRegion CaptureRegion(WindowHandle window, TSurface surface) = 0;

  // The pixel format the copy writes: pf24bit on X11, whose rows go straight from the
  // server's pixels into the encoders' format; on Windows the screen's depth (pf32bit,
  // pf24bit, pf16bit, pf15bit), brought to 24 bits when saved.
  virtual gfx::TPixelFormat ScreenPixelFormat() = 0;
  // Copies the region's pixels into the bitmap, which the caller has sized to
  // region.Width() x region.Height() and set to ScreenPixelFormat(): the bitmap's (0, 0)
  // is the surface's origin [Win32: BitBlt with SRCCOPY | CAPTUREBLT from the screen's
  // device context at that corner]. Pixels outside the screen stay black.
  // A read that fails (a part of the screen that cannot be read, the window gone before
  // the copy ended, no device context) raises EScreenReadError: the caller never gets a
  // picture with parts missing.
  virtual void CopyToBitmap(const TCaptureRegion& region, gfx::TBitmap& bitmap) = 0;

  // The window's title as the platform gives it; a platform that reads it into a buffer
  // uses TitleBufferBytes [GetWindowTextA].
  virtual std::string GetWindowText(WindowHandle window) = 0;
};

}  // namespace app
