#include "platform/kwin/KWinDesktop.h"

#include "app/ports/ScreenReadError.h"
#include "platform/kwin/KWinTexts.h"

namespace kwin {

// The part `crop` of the picture as a bitmap; the picture's memory goes back to the
// screenshot service for the next capture.
std::unique_ptr<gfx::TBitmap> TKWinDesktop::TakeBitmap(TRawImage& image, const gfx::TRect& crop) {
  std::unique_ptr<gfx::TBitmap> bitmap = ToBitmap(image, crop);
  screenShot_.Recycle(std::move(image.pixels));
  return bitmap;
}

std::unique_ptr<gfx::TBitmap> TKWinDesktop::TakeWhole(TRawImage& image) {
  return TakeBitmap(image, {0, 0, static_cast<std::int32_t>(image.width), static_cast<std::int32_t>(image.height)});
}

bool TKWinDesktop::RegisterHotKey(int, unsigned, std::uint8_t) {
  if (listener_) listener_({/*refused=*/true, Msg::HotkeyUnavailable.Str()});
  return false;
}

app::TSurfaceCapture TKWinDesktop::CaptureSurface(app::WindowHandle window, app::TSurface surface) {
  if (surface == app::TSurface::Desktop || window == DesktopToken) {
    TRawImage image = screenShot_.CaptureWorkspace();
    return {TakeWhole(image), std::string()};
  }

  const bool withFrame = surface == app::TSurface::Window;
  TWindowCapture capture = screenShot_.CaptureActiveWindow(withFrame);
  const TWindowInfo info = screenShot_.WindowInfo(capture.windowId);
  TRawImage& image = capture.image;
  if (!withFrame) return {TakeWhole(image), info.caption};
  // The frame is the opaque part of the capture; around it lie the shadow's margins.
  if (const auto frame = FindFrame(image, info.frame.Width(), info.frame.Height())) {
    return {TakeBitmap(image, *frame), info.caption};
  }
  // A translucent window does not show where its frame lies in the capture: take the
  // frame's rectangle as the screen shows it.
  screenShot_.Recycle(std::move(image.pixels));
  TRawImage area = screenShot_.CaptureArea(info.frame);
  return {TakeWhole(area), info.caption};
}

}  // namespace kwin
