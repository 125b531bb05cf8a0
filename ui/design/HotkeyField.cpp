/*
 * Turns a hotkey outcome into the field's red flag and tooltip.
 */
#include "ui/design/HotkeyField.h"

#include "ui/design/WindowTexts.h"

namespace ui::design {

THotkeyFieldLook HotkeyFieldLook(const app::THotkeyOutcome& outcome) {
  // A pending outcome is never red, whatever refused says.
  if (outcome.pending) return {false, outcome.tooltip.empty() ? texts::HotkeyWaiting.Str() : outcome.tooltip};
  if (!outcome.tooltip.empty()) return {outcome.refused, outcome.tooltip};
  // Refused with no tooltip of its own gets HotkeyRefused; bound gets none.
  return {outcome.refused, outcome.refused ? texts::HotkeyRefused.Str() : std::string()};
}

}  // namespace ui::design
