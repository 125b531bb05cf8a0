/*
 * Copies the environment variables the roads read into a map, and decides from two of them whether
 * the session is a Wayland one.
 */
#include "platform/road/SessionEnvironment.h"

#include <cstdlib>

#include "platform/wayland/Compositors.h"

namespace road {

TSessionEnvironment TSessionEnvironment::FromProcess() {
  TSessionEnvironment environment;
  for (const char* name : {"WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "XDG_RUNTIME_DIR", "DISPLAY",
                           "DBUS_SESSION_BUS_ADDRESS", "VANTORA_DESKTOP"})
    environment.Set(name, std::getenv(name));
  // Each compositor's own variable is copied too, so the compositor can be recognised from the
  // copy.
  for (const wayland::TCompositorRow& compositor : wayland::Compositors)
    environment.Set(compositor.variable, std::getenv(compositor.variable));
  return environment;
}

const char* TSessionEnvironment::Get(std::string_view name) const {
  const auto found = values_.find(name);
  return found == values_.end() ? nullptr : found->second.c_str();
}

void TSessionEnvironment::Set(const std::string& name, const char* value) {
  // A null value erases the variable, so Get returns null for it. An empty string still counts as
  // set.
  if (value) values_[name] = value;
  else values_.erase(name);
}

bool IsWaylandSession(const TSessionEnvironment& environment) {
  const std::string_view display = environment.WaylandDisplay() ? environment.WaylandDisplay() : "";
  const std::string_view type = environment.SessionType() ? environment.SessionType() : "";
  // A session type of "x11" wins even when a Wayland display is named. With the type unset and a
  // display named, the result is true.
  if (type == "x11") return false;
  return !display.empty() || type == "wayland";
}

}  // namespace road
