#include "platform/wayland/Compositors.h"

#include <filesystem>

#include "platform/wayland/HyprlandIpc.h"
#include "platform/wayland/SwayIpc.h"
#include "platform/wayland/WaylandTexts.h"

namespace wayland {
namespace {

// SWAYSOCK is the socket's path.
std::unique_ptr<ICompositorIpc> SwayIpcOf(const std::string& socket, const char*) {
  return std::make_unique<SwayIpc>(socket);
}

// HYPRLAND_INSTANCE_SIGNATURE names the instance: newer Hyprland keeps its sockets under
// the runtime folder, older under /tmp.
std::unique_ptr<ICompositorIpc> HyprlandIpcOf(const std::string& signature, const char* runtimeDir) {
  std::string path;
  if (runtimeDir != nullptr && *runtimeDir != '\0') path = std::string(runtimeDir) + "/hypr/" + signature + "/.socket.sock";
  std::error_code error;
  if (path.empty() || !std::filesystem::exists(path, error)) path = "/tmp/hypr/" + signature + "/.socket.sock";
  return std::make_unique<HyprlandIpc>(path);
}

const TCompositorRow Rows[] = {
    {"sway", "SWAYSOCK", SwayIpcOf, SwayBindingHelp},
    {"Hyprland", "HYPRLAND_INSTANCE_SIGNATURE", HyprlandIpcOf, HyprlandBindingHelp},
};

}  // namespace

const std::span<const TCompositorRow> Compositors(Rows);

}  // namespace wayland
