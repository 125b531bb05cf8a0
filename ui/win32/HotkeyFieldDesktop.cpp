/*
 * Registers hotkeys through the wrapped desktop, then shows each registration's outcome on the
 * window's hotkey field.
 */
#include "ui/win32/HotkeyFieldDesktop.h"

namespace ui {

bool HotkeyFieldDesktop::RegisterHotKey(int id, unsigned modifiers, std::uint8_t virtualKey) {
  const bool accepted = desktop_.RegisterHotKey(id, modifiers, virtualKey);
  // Told on success as well, so the field's look follows every registration.
  window_.ShowHotkeyOutcome({/*refused=*/!accepted, {}});
  return accepted;
}

}  // namespace ui
