#pragma once
// The environment values the road choice reads, and the one rule for "a Wayland session".
namespace road {

// The values as the process has them (null when unset).
struct TSessionEnvironment {
  const char* waylandDisplay = nullptr;     // WAYLAND_DISPLAY
  const char* sessionType = nullptr;        // XDG_SESSION_TYPE
  const char* swaySocket = nullptr;         // SWAYSOCK
  const char* hyprlandSignature = nullptr;  // HYPRLAND_INSTANCE_SIGNATURE
  const char* runtimeDir = nullptr;         // XDG_RUNTIME_DIR
  const char* forcedRoad = nullptr;         // VANTORA_DESKTOP: a road forced for troubleshooting
  static TSessionEnvironment FromProcess();
};

// A Wayland session: a Wayland display is named and the session does not say it is an
// X11 one, or the session says it is a Wayland one.
bool IsWaylandSession(const TSessionEnvironment& environment);

}  // namespace road
