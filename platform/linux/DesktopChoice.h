#pragma once
// Which desktop road the program takes, chosen at run time. An X11 session keeps the X11
// road. A Wayland session tries the Wayland roads in order, each with a probe that asks
// the session whether its road is there; the first that answers is taken. With none,
// the program stays on the X11 road through XWayland, which sees X11 windows only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ports/Desktop.h"

namespace linuxdesktop {

// The environment values the choice reads (null when unset).
struct TSessionEnvironment {
  const char* waylandDisplay = nullptr;      // WAYLAND_DISPLAY
  const char* sessionType = nullptr;         // XDG_SESSION_TYPE
  const char* swaySocket = nullptr;          // SWAYSOCK
  const char* hyprlandSignature = nullptr;   // HYPRLAND_INSTANCE_SIGNATURE
  const char* runtimeDir = nullptr;          // XDG_RUNTIME_DIR
  static TSessionEnvironment FromProcess();
};

// A Wayland session: a Wayland display is named and the session does not say it is an
// X11 one, or the session says it is a Wayland one.
bool IsWaylandSession(const TSessionEnvironment& environment);

// A road's desktop, and the line the window program prints at start about what works
// on it.
struct TRoadDesktop {
  std::unique_ptr<app::IDesktop> desktop;
  std::string notice;
  std::string name;  // the road's, set by ChooseWaylandRoad
  // The line instead of notice where the desktop portal binds the hotkey for the road
  // (empty: the notice holds either way).
  std::string portalHotkeyNotice{};
};

// One Wayland road: a name for diagnostics, and its probe (null desktop: not here).
struct TWaylandRoad {
  std::string name;
  std::function<TRoadDesktop(const TSessionEnvironment&)> probe;
};

// The roads of this build, in the order they are tried: KWin's ScreenShot2, the wlroots
// protocols with the compositor's IPC (CompositorRoads), then the desktop portal. The Qt
// window tries CompositorRoads and then its own portal road, whose bus its event loop
// dispatches; vantora-shot takes WaylandRoads.
std::vector<TWaylandRoad> CompositorRoads();
std::vector<TWaylandRoad> WaylandRoads();

// The first road whose probe answers; a null desktop when none does.
TRoadDesktop ChooseWaylandRoad(const std::vector<TWaylandRoad>& roads, const TSessionEnvironment& environment);

}  // namespace linuxdesktop
