#pragma once
// The hotkey through the portal's GlobalShortcuts, for a program that binds one (the
// window). The road table pairs it with whichever desktop captures; what is not the hotkey
// is that desktop's. A program without a hotkey never makes one, so it never talks to the
// portal's GlobalShortcuts at all.
#include <functional>
#include <memory>
#include <string>

#include "app/ports/Desktop.h"
#include "platform/dbus/Bus.h"
#include "platform/portal/GlobalShortcuts.h"

namespace portal {

class PortalHotkey : public app::IDesktop {
 public:
  // bus: the session bus with the portal on it; captures: the desktop that captures. Both
  // must outlive this object. postHotKey queues a press of the bound shortcut. The answers
  // come through the bus's dispatch, which the program's event loop drives.
  PortalHotkey(const dbus::TBus& bus, app::IDesktop& captures, std::function<void(int id)> postHotKey);
  ~PortalHotkey() override;

  // Whether the running portal offers global shortcuts (else the capturing desktop
  // refuses the hotkey with its own help).
  static bool Offered(const dbus::TBus& bus) { return GlobalShortcuts::Offered(bus); }

  // Pending as a registration is sent, then the desktop's answer when it comes, and again
  // when the desktop changes the key.
  bool RegisterHotKey(int id, unsigned modifiers, std::uint8_t virtualKey) override;
  bool UnregisterHotKey(int id) override;
  void SetHotkeyOutcomeListener(app::THotkeyOutcomeListener listener) override { listener_ = std::move(listener); }

  app::WindowHandle GetActiveWindow() override { return captures_.GetActiveWindow(); }
  app::WindowHandle GetForegroundWindow() override { return captures_.GetForegroundWindow(); }
  app::WindowHandle GetDesktopWindow() override { return captures_.GetDesktopWindow(); }
  app::TSurfaceCapture CaptureSurface(app::WindowHandle window, app::TSurface surface) override {
    return captures_.CaptureSurface(window, surface);
  }
  void MessageBeep() override { captures_.MessageBeep(); }

 private:
  void Shown(const TShortcutOutcome& outcome);

  app::IDesktop& captures_;
  std::function<void(int)> postHotKey_;
  app::THotkeyOutcomeListener listener_;
  int hotkeyId_ = 0;
  std::unique_ptr<GlobalShortcuts> shortcuts_;  // none where subscribing to the presses failed
  std::string shortcutsFailure_;                 // why, then
};

}  // namespace portal
