#pragma once
// Whether this Wayland session runs a wlroots compositor we can capture through: its
// display offers ext-image-copy-capture or wlr-screencopy, and its IPC (sway's or Hyprland's) tells the windows.
#include <memory>
#include <string>

#include "app/ports/Desktop.h"

namespace wayland {

struct TWlrootsRoad {
  std::unique_ptr<app::IDesktop> desktop;  // null: not a wlroots session we know
  std::string notice;                      // what works here, one line
  std::string portalHotkeyNotice;          // the same where the portal binds the hotkey
};

// The values of WAYLAND_DISPLAY, SWAYSOCK, HYPRLAND_INSTANCE_SIGNATURE, XDG_RUNTIME_DIR.
TWlrootsRoad ProbeWlroots(const char* waylandDisplay, const char* swaySocket, const char* hyprlandSignature,
                          const char* runtimeDir);

}  // namespace wayland
