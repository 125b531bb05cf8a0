#pragma once
// The environment values the roads read, and the one rule for "a Wayland session". The
// programs take them from the process once (FromProcess); tests hand in their own.
#include <map>
#include <string>
#include <string_view>

namespace road {

class TSessionEnvironment {
 public:
  // The variables the roads read, as the process has them.
  static TSessionEnvironment FromProcess();

  // The value of a variable, null when unset.
  const char* Get(std::string_view name) const;
  // Sets a variable; null unsets it.
  void Set(const std::string& name, const char* value);

  const char* WaylandDisplay() const { return Get("WAYLAND_DISPLAY"); }
  const char* SessionType() const { return Get("XDG_SESSION_TYPE"); }
  const char* RuntimeDir() const { return Get("XDG_RUNTIME_DIR"); }
  const char* Display() const { return Get("DISPLAY"); }                       // the X display
  const char* BusAddress() const { return Get("DBUS_SESSION_BUS_ADDRESS"); }  // the session bus
  const char* ForcedRoad() const { return Get("VANTORA_DESKTOP"); }  // a road forced for troubleshooting

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

// A Wayland session: a Wayland display is named and the session does not say it is an
// X11 one, or the session says it is a Wayland one.
bool IsWaylandSession(const TSessionEnvironment& environment);

}  // namespace road
