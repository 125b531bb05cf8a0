#pragma once
// A desktop with no X server behind it (Qt's offscreen platform): no hotkey is ever
// pressed, the only window is an empty desktop, nothing is captured.
#include "app/ports/RegionCopyDesktop.h"

namespace nullplatform {

class NullDesktop : public app::TRegionCopyDesktop {
 public:
  bool RegisterHotKey(int, unsigned, std::uint8_t) override { return false; }
  bool UnregisterHotKey(int) override { return false; }
  app::WindowHandle GetActiveWindow() override { return app::NoWindow; }
  app::WindowHandle GetForegroundWindow() override { return app::NoWindow; }
  app::WindowHandle GetDesktopWindow() override { return 1; }
  // The desktop has no size: a capture is an empty bitmap, so there are no pixels to read.
  app::TCaptureRegion CaptureRegion(app::WindowHandle window, app::TSurface surface) override {
    return {window, surface, {}};
  }
  gfx::TPixelFormat ScreenPixelFormat() override { return gfx::pf32bit; }
  void CopyToBitmap(const app::TCaptureRegion&, gfx::TBitmap&) override {}
  std::string GetWindowText(app::WindowHandle) override { return {}; }
  void MessageBeep() override {}
};

}  // namespace nullplatform
