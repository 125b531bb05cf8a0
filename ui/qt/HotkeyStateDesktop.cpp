/*
 * Passes every desktop call through and reports each hotkey registration's acceptance to the
 * window.
 */
#include "ui/qt/HotkeyStateDesktop.h"

namespace ui {

bool HotkeyStateDesktop::RegisterHotKey(int id, unsigned modifiers, std::uint8_t virtualKey) {
  const bool accepted = desktop_.RegisterHotKey(id, modifiers, virtualKey);
  // The callback is optional: when it is empty, registration still works.
  if (showRefused_) showRefused_(!accepted);
  return accepted;
}

}  // namespace ui
