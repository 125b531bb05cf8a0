#include "platform/wayland/WlrootsProbe.h"

#include "platform/wayland/WaylandTexts.h"
#include "platform/wayland/WlrootsDesktop.h"

namespace wayland {

TWlrootsRoad ProbeWlroots(const char* waylandDisplay, const char* swaySocket, const char* hyprlandSignature,
                          const char* runtimeDir) {
  std::unique_ptr<ICompositorIpc> ipc = CompositorIpcFromEnvironment(swaySocket, hyprlandSignature, runtimeDir);
  if (!ipc) return {};
  std::unique_ptr<WaylandConnection> connection;
  try {
    connection = std::make_unique<WaylandConnection>(waylandDisplay);
  } catch (const EWaylandError&) {
    return {};
  }
  const TCopyProtocol protocol = connection->CopyProtocol();
  if (protocol == TCopyProtocol::None) return {};

  const bool sway = swaySocket != nullptr && *swaySocket != '\0';
  WlrootsDesktop::TBindingHelp help = sway ? WlrootsDesktop::TBindingHelp(SwayBindingHelp)
                                           : WlrootsDesktop::TBindingHelp(HyprlandBindingHelp);
  const std::string compositor = sway ? "sway" : "Hyprland";
  return {std::make_unique<WlrootsDesktop>(std::move(connection), std::move(ipc), std::move(help)),
          text::Format(RoadNoticeText, {compositor, ProtocolName(protocol)}),
          text::Format(RoadNoticePortalHotkeyText, {compositor, ProtocolName(protocol)})};
}

}  // namespace wayland
