#pragma once
// The desktop through the freedesktop portal, for Wayland desktops that give programs no
// other road (GNOME): captures through Screenshot, the hotkey through GlobalShortcuts.
// There are no windows to name here: the active window is a fixed token the capture
// turns into the portal's active-window target, where it offers one.
#include <functional>
#include <memory>
#include <string>

#include "app/ports/Desktop.h"
#include "platform/portal/GlobalShortcuts.h"
#include "platform/dbus/Bus.h"
#include "platform/portal/PortalCapture.h"

namespace portal {

class PortalDesktop : public app::IDesktop {
 public:
  // bus: the session bus with the portal on it, which must outlive the desktop. postHotKey queues a press of the
  // bound shortcut; busUsed runs after each direct use of the bus, so that whoever
  // dispatches it looks again (answers may wait in its queue). beep sounds the bell.
  PortalDesktop(const dbus::TBus& bus, std::function<void(int id)> postHotKey, std::function<void()> busUsed = {},
                std::function<void()> beep = {});
  PortalDesktop(dbus::TBus&&, std::function<void(int id)>, std::function<void()> = {},
                std::function<void()> = {}) = delete;  // a connection nobody keeps
  ~PortalDesktop() override;

  // Whether the session bus has a portal with a Screenshot interface on it.
  static bool Available(const dbus::TBus& bus);

  const dbus::TBus& Bus() const { return bus_; }
  // Whether the running portal offers global shortcuts (else the hotkey is refused).
  bool OffersShortcuts() const { return shortcuts_ != nullptr; }

  bool RegisterHotKey(int id, unsigned modifiers, std::uint8_t virtualKey) override;
  bool UnregisterHotKey(int id) override;
  // Pending as a registration is sent, then the desktop's answer when it comes, and again
  // when the desktop changes the key.
  void SetHotkeyOutcomeListener(app::THotkeyOutcomeListener listener) override { listener_ = std::move(listener); }
  // The program's own window is never the one a hotkey captures.
  app::WindowHandle GetActiveWindow() override { return app::NoWindow; }
  app::WindowHandle GetForegroundWindow() override { return app::ActiveWindowToken; }
  app::WindowHandle GetDesktopWindow() override { return app::DesktopToken; }
  // The portal gives no window titles: the title is always empty.
  app::TSurfaceCapture CaptureSurface(app::WindowHandle window, app::TSurface surface) override;
  void MessageBeep() override;

 private:
  void Shown(const TShortcutOutcome& outcome);

  const dbus::TBus& bus_;
  std::function<void(int)> postHotKey_;
  app::THotkeyOutcomeListener listener_;
  std::function<void()> busUsed_;
  std::function<void()> beep_;
  int hotkeyId_ = 0;
  std::unique_ptr<GlobalShortcuts> shortcuts_;  // none where the portal offers none
  std::string shortcutsFailure_;                 // why there are none, where subscribing failed
  PortalCapture capture_;
};

}  // namespace portal
