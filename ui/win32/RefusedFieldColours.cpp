/*
 * Chooses the colours of the refused hotkey field (the theme's highlight colours under high
 * contrast, otherwise the design's pink) and reads whether high contrast is on.
 */
#include "ui/win32/RefusedFieldColours.h"

#include "ui/design/HotkeyField.h"

namespace ui {

TFieldColours RefusedFieldColours(bool highContrast, const SysColorCall& sysColor) {
  if (highContrast) return {sysColor(COLOR_HIGHLIGHT), sysColor(COLOR_HIGHLIGHTTEXT)};
  constexpr design::TColour pink = design::RefusedFieldColour;
  return {RGB(pink.red, pink.green, pink.blue), sysColor(COLOR_WINDOWTEXT)};
}

bool HighContrastOn() {
  HIGHCONTRASTW settings{};
  // The structure's size must be set before the system call will fill the structure in.
  settings.cbSize = sizeof settings;
  // A failed query counts as high contrast being off.
  return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof settings, &settings, 0) &&
         (settings.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

}  // namespace ui
