/*
 * Wraps a desktop so every hotkey registration reaches the field: reports the desktop makes are
 * forwarded and flagged, otherwise RegisterHotKey reports its own result.
 */
#include "app/HotkeyStateDesktop.h"

namespace app {

THotkeyStateDesktop::THotkeyStateDesktop(app::IDesktop& desktop, app::THotkeyOutcomeListener show)
    : desktop_(desktop), show_(std::move(show)) {
  desktop_.SetHotkeyOutcomeListener([this](const app::THotkeyOutcome& outcome) {
    reported_ = true;
    if (show_) show_(outcome);
  });
}

bool THotkeyStateDesktop::RegisterHotKey(int id, unsigned modifiers, std::uint8_t virtualKey) {
  reported_ = false;
  const bool accepted = desktop_.RegisterHotKey(id, modifiers, virtualKey);
  // No report came during the call, so the result decides: refused is !accepted, with an empty
  // tooltip (the field's usual one).
  if (!reported_ && show_) show_({!accepted, {}});
  return accepted;
}

}  // namespace app
