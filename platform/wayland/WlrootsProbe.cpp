/*
 * Picks the first compositor row whose environment variable is set and non-empty, connects to the
 * session's Wayland display and checks for a copy protocol. If that connection or protocol check
 * fails, the probe ends with an empty road; later rows are not tried.
 */
#include "platform/wayland/WlrootsProbe.h"

#include "platform/wayland/Compositors.h"
#include "platform/wayland/WaylandTexts.h"
#include "platform/wayland/WlrootsDesktop.h"

namespace wayland {

TWlrootsRoad ProbeWlroots(const char* waylandDisplay, const char* runtimeDir, const TVariable& variable) {
  for (const TCompositorRow& compositor : Compositors) {
    const char* value = variable(compositor.variable);
    // An unset or empty variable means this row's compositor is not running.
    if (value == nullptr || *value == '\0') continue;
    // A display's name is a socket in the runtime folder: the session's folder, not the
    // one libwayland would read from the process.
    std::string display = waylandDisplay != nullptr ? waylandDisplay : "";
    // WAYLAND_DISPLAY "wayland-1" under runtime folder "/run/user/1000" becomes
    // "/run/user/1000/wayland-1"; an absolute name stays as it is.
    if (!display.empty() && display[0] != '/' && runtimeDir != nullptr && *runtimeDir != '\0')
      display = std::string(runtimeDir) + "/" + display;
    std::unique_ptr<WaylandConnection> connection;
    try {
      // An empty display passes null, leaving libwayland to choose its default.
      connection = std::make_unique<WaylandConnection>(display.empty() ? nullptr : display.c_str());
    } catch (const EWaylandError&) {
      return {};
    }
    const TCopyProtocol protocol = connection->CopyProtocol();
    if (protocol == TCopyProtocol::None) return {};
    // Both notices are built here; the caller picks one by whether the portal binds the hotkey.
    return {std::make_unique<WlrootsDesktop>(std::move(connection), compositor.ipc(value, runtimeDir),
                                             compositor.bindingHelp),
            text::Format(RoadNoticeText, {compositor.name, ProtocolName(protocol)}),
            text::Format(RoadNoticePortalHotkeyText, {compositor.name, ProtocolName(protocol)})};
  }
  return {};
}

}  // namespace wayland
