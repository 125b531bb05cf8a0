#pragma once
// The colours of the hotkey field while its combination is refused. The design's pink
// under the window text, except in high contrast, where the user's theme sets every
// colour (a dark theme's light text would be unreadable on pink): there the field is
// marked as selected text is, with the theme's highlight colours.
#include <functional>

#include <windows.h>

namespace ui {

struct TFieldColours {
  COLORREF background;
  COLORREF text;
};

// GetSysColor or a stand-in.
using SysColorCall = std::function<COLORREF(int)>;

// highContrast: the user's high-contrast setting (HCF_HIGHCONTRASTON).
TFieldColours RefusedFieldColours(bool highContrast, const SysColorCall& sysColor);

// Whether high contrast is on (SystemParametersInfoW SPI_GETHIGHCONTRAST); off when the
// system does not say.
bool HighContrastOn();

}  // namespace ui
