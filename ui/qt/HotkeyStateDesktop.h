#pragma once
// The desktop port as the window sees it: every call goes to the real desktop, and the
// outcome of each hotkey registration is shown on the hotkey field. A combination the
// X server refuses (another program holds it, or the key has no key code) used to look
// like success: the window minimised and the hotkey never fired.
#include <functional>

#include "app/ports/Desktop.h"

namespace ui {

class HotkeyStateDesktop : public app::IDesktop {
 public:
  // showRefused(true) after a refused registration, showRefused(false) after an accepted one.
  HotkeyStateDesktop(app::IDesktop& desktop, std::function<void(bool refused)> showRefused)
      : desktop_(desktop), showRefused_(std::move(showRefused)) {}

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
  std::function<void(bool)> showRefused_;
};

}  // namespace ui
