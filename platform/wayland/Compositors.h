#pragma once
// The wlroots compositors whose IPC we speak, one row each. A compositor is known by the
// variable it sets in its session; the first row whose variable is set is the session's.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/wayland/CompositorIpc.h"

namespace wayland {

struct TCompositorRow {
  const char* name;      // as the start line names it
  const char* variable;  // set in the compositor's session
  // The IPC, from the variable's value and XDG_RUNTIME_DIR (null when unset).
  std::unique_ptr<ICompositorIpc> (*ipc)(const std::string& value, const char* runtimeDir);
  // The hotkey field's tooltip for a combination: how to bind vantora-shot to it in the
  // compositor's configuration.
  std::string (*bindingHelp)(unsigned modifiers, std::uint8_t key);
};

extern const std::span<const TCompositorRow> Compositors;

}  // namespace wayland
