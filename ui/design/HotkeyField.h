#pragma once
// How the hotkey field shows the outcome of its combination, the same in every toolkit's
// window: a refused combination turns the field red, and its tooltip says why.
#include <cstdint>
#include <string>

#include "app/ports/Desktop.h"

namespace ui::design {

struct TColour {
  std::uint8_t red, green, blue;
};

// The field's background while its combination is refused.
inline constexpr TColour RefusedFieldColour{0xFF, 0xB4, 0xB4};

struct THotkeyFieldLook {
  bool refused = false;
  std::string tooltip;  // empty: the field has no tooltip
};

// The outcome's own tooltip when it brings one, else the usual refusal text for a refused
// combination, the waiting text while the desktop has not answered (the field is not red
// then: nothing is refused yet), and none for a bound one.
THotkeyFieldLook HotkeyFieldLook(const app::THotkeyOutcome& outcome);

}  // namespace ui::design
