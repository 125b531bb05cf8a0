#pragma once
// Hyprland's IPC: the active window and the client list (JSON requests "j/activewindow",
// "j/clients") and the border width ("j/getoption general:border_size") over its socket.
#include <optional>
#include <string>
#include <string_view>

#include "platform/wayland/CompositorIpc.h"

namespace wayland {

class HyprlandIpc : public ICompositorIpc {
 public:
  explicit HyprlandIpc(std::string socketPath) : socketPath_(std::move(socketPath)) {}
  std::optional<TIpcWindowInfo> FocusedWindow() override;
  std::optional<TIpcWindowInfo> FindWindow(app::WindowHandle token) override;

 private:
  std::string Ask(std::string_view request);
  int BorderSize();
  std::string socketPath_;
};

// One client object of Hyprland's answers ("address", "at", "size", "title"): the client
// area is at/size, the frame that area with the border around it; the token is the
// address. nullopt for an empty object (no active window). Raises EWaylandError for an
// answer that is not JSON.
std::optional<TIpcWindowInfo> HyprlandWindow(std::string_view client, int borderSize);

}  // namespace wayland
