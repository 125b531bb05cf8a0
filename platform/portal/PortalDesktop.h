#pragma once
// The captures through the freedesktop portal's Screenshot, for Wayland desktops that give
// programs no other road (GNOME). There are no windows to name here: the active window is
// a fixed token the capture turns into the portal's active-window target, where it offers
// one. The hotkey is not bound here (PortalHotkey binds it where the program has one): a
// combination is refused with how to bind vantora-shot in the desktop's settings.
#include <functional>
#include <string>

#include "app/ports/Desktop.h"
#include "platform/dbus/Bus.h"
#include "platform/portal/PortalCapture.h"

namespace portal {

class PortalDesktop : public app::IDesktop {
 public:
  // bus: the session bus with the portal on it, which must outlive the desktop. beep
  // sounds the bell (none: silent).
  explicit PortalDesktop(const dbus::TBus& bus, std::function<void()> beep = {});
  PortalDesktop(dbus::TBus&&, std::function<void()> = {}) = delete;  // a connection nobody keeps

  // Whether the session bus has a portal with a Screenshot interface on it.
  static bool Available(const dbus::TBus& bus);

  bool RegisterHotKey(int id, unsigned modifiers, std::uint8_t virtualKey) override;
  bool UnregisterHotKey(int) override { return false; }
  void SetHotkeyOutcomeListener(app::THotkeyOutcomeListener listener) override { listener_ = std::move(listener); }
  // The program's own window is never the one a hotkey captures.
  app::WindowHandle GetActiveWindow() override { return app::NoWindow; }
  app::WindowHandle GetForegroundWindow() override { return app::ActiveWindowToken; }
  app::WindowHandle GetDesktopWindow() override { return app::DesktopToken; }
  // The portal gives no window titles: the title is always empty.
  app::TSurfaceCapture CaptureSurface(app::WindowHandle window, app::TSurface surface) override;
  void MessageBeep() override;

 private:
  app::THotkeyOutcomeListener listener_;
  std::function<void()> beep_;
  PortalCapture capture_;
};

}  // namespace portal
