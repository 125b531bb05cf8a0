#pragma once
// sway's IPC: the window tree (get_tree) over the socket SWAYSOCK names.
#include <optional>
#include <string>
#include <string_view>

#include "platform/wayland/CompositorIpc.h"

namespace wayland {

class SwayIpc : public ICompositorIpc {
 public:
  explicit SwayIpc(std::string socketPath) : socketPath_(std::move(socketPath)) {}
  std::optional<TIpcWindowInfo> FocusedWindow() override;
  std::optional<TIpcWindowInfo> FindWindow(app::WindowHandle token) override;

 private:
  std::string GetTree();
  std::string socketPath_;
};

// In a get_tree answer, the focused window (no token) or the window with that con id:
// the frame is the node's rect (its border) with the title bars sway draws above it, the
// client area its window_rect placed inside rect, the title its name. Outputs, workspaces and the root
// are no windows. Raises EWaylandError for an answer that is not a tree.
std::optional<TIpcWindowInfo> WindowInSwayTree(std::string_view tree, std::optional<app::WindowHandle> token);

}  // namespace wayland
