#pragma once
// The desktop port on a wlroots compositor (sway, Hyprland): pictures through
// ext-image-copy-capture or wlr-screencopy on our own Wayland connection, the focused
// window's rectangles and title from the compositor's IPC. The compositor itself offers
// programs no global shortcut: where the session's portal offers them (Hyprland's) the
// hotkey goes through it; elsewhere the user binds vantora-shot in the compositor's
// configuration, and the hotkey field says how.
#include <functional>
#include <memory>
#include <string>

#include "app/ports/Desktop.h"
#include "platform/wayland/CompositorIpc.h"
#include "platform/wayland/WaylandConnection.h"

namespace wayland {

class WlrootsDesktop : public app::IDesktop {
 public:
  // The hotkey field's tooltip for a combination: how to bind vantora-shot to it in this
  // compositor's configuration.
  using TBindingHelp = std::function<std::string(unsigned modifiers, std::uint8_t key)>;
  WlrootsDesktop(std::unique_ptr<WaylandConnection> connection, std::unique_ptr<ICompositorIpc> ipc,
                 TBindingHelp bindingHelp);

  // Always refused, with the binding help for the field's tooltip.
  bool RegisterHotKey(int id, unsigned modifiers, std::uint8_t virtualKey) override;
  bool UnregisterHotKey(int id) override;
  void SetHotkeyOutcomeListener(app::THotkeyOutcomeListener listener) override { listener_ = std::move(listener); }

  // The program's own window is never the one captured from a key binding.
  app::WindowHandle GetActiveWindow() override { return app::NoWindow; }
  // The focused window's id from the compositor, or NoWindow.
  app::WindowHandle GetForegroundWindow() override;
  app::WindowHandle GetDesktopWindow() override { return app::DesktopToken; }
  // The desktop token: every output, placed as the compositor lays them out. A window:
  // its frame or client rectangle, asked again now, copied from the outputs under it.
  app::TSurfaceCapture CaptureSurface(app::WindowHandle window, app::TSurface surface) override;
  // The compositor offers programs no bell.
  void MessageBeep() override {}

 private:
  std::unique_ptr<WaylandConnection> connection_;
  std::unique_ptr<ICompositorIpc> ipc_;
  TBindingHelp bindingHelp_;
  app::THotkeyOutcomeListener listener_;
};

}  // namespace wayland
