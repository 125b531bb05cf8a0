// The refused hotkey field's colours: the design's pink under the window text, or under
// high contrast the theme's own highlight pair, whatever the theme's colours are.
#include <gtest/gtest.h>

#include "ui/design/HotkeyField.h"
#include "ui/win32/RefusedFieldColours.h"

namespace {

TEST(RefusedFieldColours, HighContrastTakesTheThemesHighlight) {
  // A dark high-contrast theme (white text on black, a cyan highlight under black text),
  // each other system colour a value of its own so that a wrong index shows.
  const auto theme = [](int index) -> COLORREF {
    switch (index) {
      case COLOR_WINDOW: return RGB(0, 0, 0);
      case COLOR_WINDOWTEXT: return RGB(0xFF, 0xFF, 0xFF);
      case COLOR_HIGHLIGHT: return RGB(0x1A, 0xEB, 0xFF);
      case COLOR_HIGHLIGHTTEXT: return RGB(0, 0, 0);
      default: return RGB(1, 2, index);
    }
  };
  constexpr ui::design::TColour pink = ui::design::RefusedFieldColour;
  struct Case {
    bool highContrast;
    COLORREF background, text;
  };
  const Case cases[] = {
      {false, RGB(pink.red, pink.green, pink.blue), RGB(0xFF, 0xFF, 0xFF)},
      {true, RGB(0x1A, 0xEB, 0xFF), RGB(0, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.highContrast);
    const ui::TFieldColours colours = ui::RefusedFieldColours(c.highContrast, theme);
    EXPECT_EQ(colours.background, c.background);
    EXPECT_EQ(colours.text, c.text);
  }
}

}  // namespace
