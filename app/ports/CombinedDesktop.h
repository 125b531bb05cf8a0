#pragma once
// A desktop whose captures come from one road and whose hotkey and beep come from
// another: on KDE Plasma (and Hyprland) the compositor captures, and the portal's global
// shortcuts bind the key.
#include "app/ports/Desktop.h"

namespace app {

class TCombinedDesktop : public IDesktop {
 public:
  TCombinedDesktop(IDesktop& hotkeys, IDesktop& captures) : hotkeys_(hotkeys), captures_(captures) {}

  bool RegisterHotKey(int id, unsigned modifiers, std::uint8_t virtualKey) override {
    return hotkeys_.RegisterHotKey(id, modifiers, virtualKey);
  }
  bool UnregisterHotKey(int id) override { return hotkeys_.UnregisterHotKey(id); }
  void SetHotkeyOutcomeListener(THotkeyOutcomeListener listener) override {
    hotkeys_.SetHotkeyOutcomeListener(std::move(listener));
  }
  void MessageBeep() override { hotkeys_.MessageBeep(); }

  WindowHandle GetActiveWindow() override { return captures_.GetActiveWindow(); }
  WindowHandle GetForegroundWindow() override { return captures_.GetForegroundWindow(); }
  WindowHandle GetDesktopWindow() override { return captures_.GetDesktopWindow(); }
  TSurfaceCapture CaptureSurface(WindowHandle window, TSurface surface) override {
    return captures_.CaptureSurface(window, surface);
  }

 private:
  IDesktop& hotkeys_;
  IDesktop& captures_;
};

}  // namespace app
