#include "platform/linux/DesktopChoice.h"

#include <cstdlib>
#include <string_view>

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

std::vector<TWaylandRoad> WaylandRoads() {
  return {
      // KWin's ScreenShot2 comes first: KDE also runs a portal, but only KWin gives windows.
      {"wlroots", [](const TSessionEnvironment& environment) {
         wayland::TWlrootsRoad road = wayland::ProbeWlroots(environment.waylandDisplay, environment.swaySocket,
                                                            environment.hyprlandSignature, environment.runtimeDir);
         return TRoadDesktop{std::move(road.desktop), std::move(road.notice)};
       }},
      // The desktop portal comes last: it asks the user, and cannot capture windows everywhere.
  };
}

TRoadDesktop ChooseWaylandRoad(const std::vector<TWaylandRoad>& roads, const TSessionEnvironment& environment) {
  for (const TWaylandRoad& road : roads) {
    TRoadDesktop desktop = road.probe(environment);
    if (desktop.desktop) return desktop;
  }
  return {};
}

}  // namespace linuxdesktop
