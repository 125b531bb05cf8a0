#include "platform/road/SessionEnvironment.h"

#include <cstdlib>
#include <string_view>

namespace road {

TSessionEnvironment TSessionEnvironment::FromProcess() {
  return {std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_SESSION_TYPE"), std::getenv("SWAYSOCK"),
          std::getenv("HYPRLAND_INSTANCE_SIGNATURE"), std::getenv("XDG_RUNTIME_DIR"), std::getenv("VANTORA_DESKTOP")};
}

bool IsWaylandSession(const TSessionEnvironment& environment) {
  const std::string_view display = environment.waylandDisplay ? environment.waylandDisplay : "";
  const std::string_view type = environment.sessionType ? environment.sessionType : "";
  if (type == "x11") return false;
  return !display.empty() || type == "wayland";
}

}  // namespace road
