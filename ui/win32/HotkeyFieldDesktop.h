#pragma once
// The desktop port as the Windows window sees it: every call goes to the real desktop,
// and each registration's outcome is shown on the hotkey field (RegisterHotKey refuses a
// combination another program holds; the field turns red and its tooltip says so).
#include "app/ports/Desktop.h"
#include "app/ports/MainWindowView.h"

namespace ui {

class HotkeyFieldDesktop : public app::IDesktop {
 public:
  HotkeyFieldDesktop(app::IDesktop& desktop, app::IMainWindowView& window) : desktop_(desktop), window_(window) {}

  bool RegisterHotKey(int id, unsigned modifiers, std::uint8_t virtualKey) override;
  bool UnregisterHotKey(int id) override { return desktop_.UnregisterHotKey(id); }

  app::WindowHandle GetActiveWindow() override { return desktop_.GetActiveWindow(); }
  app::WindowHandle GetForegroundWindow() override { return desktop_.GetForegroundWindow(); }
  app::WindowHandle GetDesktopWindow() override { return desktop_.GetDesktopWindow(); }
  app::TSurfaceCapture CaptureSurface(app::WindowHandle window, app::TSurface surface) override {
    return desktop_.CaptureSurface(window, surface);
  }
  void MessageBeep() override { desktop_.MessageBeep(); }

 private:
  app::IDesktop& desktop_;
  app::IMainWindowView& window_;
};

}  // namespace ui
