#pragma once
// Whether this Wayland session runs a wlroots compositor we can capture through: one of
// the compositors' rows is set in its environment, and its display offers
// ext-image-copy-capture or wlr-screencopy.
#include <functional>
#include <memory>
#include <string>

#include "app/ports/Desktop.h"

namespace wayland {

struct TWlrootsRoad {
  std::unique_ptr<app::IDesktop> desktop;  // null: not a wlroots session we know
  std::string notice;                      // what works here, one line
  std::string portalHotkeyNotice;          // the same where the portal binds the hotkey
};

// A variable of the session's environment by name, null when unset.
using TVariable = std::function<const char*(const char* name)>;

// waylandDisplay, runtimeDir: WAYLAND_DISPLAY and XDG_RUNTIME_DIR.
TWlrootsRoad ProbeWlroots(const char* waylandDisplay, const char* runtimeDir, const TVariable& variable);

}  // namespace wayland
