#include "platform/linux/DesktopChoice.h"

#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/kwin/KWinProbe.h"
#include "platform/portal/PortalDesktop.h"
#include "platform/wayland/WlrootsProbe.h"

namespace linuxdesktop {

TSessionEnvironment TSessionEnvironment::FromProcess() {
  return {std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_SESSION_TYPE"), std::getenv("SWAYSOCK"),
          std::getenv("HYPRLAND_INSTANCE_SIGNATURE"), std::getenv("XDG_RUNTIME_DIR")};
}

bool IsWaylandSession(const TSessionEnvironment& environment) {
  const std::string_view display = environment.waylandDisplay ? environment.waylandDisplay : "";
  const std::string_view type = environment.sessionType ? environment.sessionType : "";
  if (type == "x11") return false;
  return !display.empty() || type == "wayland";
}

std::vector<TWaylandRoad> CompositorRoads() {
  return {
      // KWin's ScreenShot2 comes first: KDE also runs a portal, but only KWin gives windows
      // and their titles.
      {"kwin", [](const TSessionEnvironment&) {
         kwin::TKWinRoad road = kwin::ProbeKWin();
         return TRoadDesktop{std::move(road.desktop), std::move(road.notice), {}};
       }},
      {"wlroots", [](const TSessionEnvironment& environment) {
         wayland::TWlrootsRoad road = wayland::ProbeWlroots(environment.waylandDisplay, environment.swaySocket,
                                                            environment.hyprlandSignature, environment.runtimeDir);
         return TRoadDesktop{std::move(road.desktop), std::move(road.notice), {}, std::move(road.portalHotkeyNotice)};
       }},
  };
}

std::vector<TWaylandRoad> WaylandRoads() {
  std::vector<TWaylandRoad> roads = CompositorRoads();
  // The desktop portal comes last: it asks the user, and cannot capture windows everywhere.
  // Without a window there is no hotkey to bind: no press and no answer about one comes.
  roads.push_back({"portal", [](const TSessionEnvironment&) {
                     std::optional<dbus::TBus> bus = dbus::TBus::Session();
                     if (!bus || !portal::PortalDesktop::Available(*bus)) return TRoadDesktop{};
                     return TRoadDesktop{std::make_unique<portal::PortalDesktop>(std::move(*bus), nullptr, nullptr),
                                         std::string(), {}};
                   }});
  return roads;
}

TRoadDesktop ChooseWaylandRoad(const std::vector<TWaylandRoad>& roads, const TSessionEnvironment& environment) {
  for (const TWaylandRoad& road : roads) {
    TRoadDesktop desktop = road.probe(environment);
    desktop.name = road.name;
    if (desktop.desktop) return desktop;
  }
  return {};
}

}  // namespace linuxdesktop
