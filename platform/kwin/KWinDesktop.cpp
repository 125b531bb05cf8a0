#include "platform/kwin/KWinDesktop.h"

#include "app/ports/ScreenReadError.h"

namespace kwin {

app::TSurfaceCapture TKWinDesktop::CaptureSurface(app::WindowHandle window, app::TSurface surface) {
  if (surface == app::TSurface::Desktop || window == DesktopToken) {
    const TRawImage image = screenShot_.CaptureWorkspace();
    return {ToBitmap(image, {0, 0, static_cast<std::int32_t>(image.width), static_cast<std::int32_t>(image.height)}),
            std::string()};
  }

  const bool withFrame = surface == app::TSurface::Window;
  const TWindowCapture capture = screenShot_.CaptureActiveWindow(withFrame);
  const TWindowInfo info = screenShot_.WindowInfo(capture.windowId);
  const TRawImage& image = capture.image;
  if (!withFrame) {
    return {ToBitmap(image, {0, 0, static_cast<std::int32_t>(image.width), static_cast<std::int32_t>(image.height)}),
            info.caption};
  }
  // The frame is the opaque part of the capture; around it lie the shadow's margins.
  if (const auto frame = FindFrame(image, info.frame.Width(), info.frame.Height())) {
    return {ToBitmap(image, *frame), info.caption};
  }
  // A translucent window does not show where its frame lies in the capture: take the
  // frame's rectangle as the screen shows it.
  const TRawImage area = screenShot_.CaptureArea(info.frame);
  return {ToBitmap(area, {0, 0, static_cast<std::int32_t>(area.width), static_cast<std::int32_t>(area.height)}),
          info.caption};
}

}  // namespace kwin
