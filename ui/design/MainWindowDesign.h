#pragma once
// The program's one window as designed at 96 dots per inch, free of any toolkit: its
// properties and every control's name, kind, parent, geometry, text, items, initial state
// and tab index. ui/qt and ui/win32 each build their window from this one description.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/Catalogue.h"

namespace ui::design {

struct TRect {
  int left, top, width, height;
  friend bool operator==(const TRect&, const TRect&) = default;
};

inline constexpr int DesignDpi = 96;
inline constexpr std::string_view WindowCaption = "Vantora";
inline constexpr int ClientWidth = 296, ClientHeight = 324;
// The frame's top-left corner on the screen.
inline constexpr int WindowLeft = 192, WindowTop = 114;
// The design's font (its height in pixels at 96 dpi: the character height, as a
// negative LOGFONT height gives it).
inline constexpr std::string_view FontFace = "ＭＳ Ｐゴシック";
inline constexpr int FontPixels = 12;

// The design's font is for the design's language (Japanese); a window in another
// language uses the system's own font for messages where the toolkit has one.
bool UsesDesignFont();

enum class TControlKind { RadioGroup, Panel, Button, Label, Edit, CheckBox };

// A control's text: a catalogue text, or one that reads the same in every language.
struct TControlText {
  const text::Text* translated;
  std::string_view fixed;
  std::string Resolve() const { return translated != nullptr ? translated->Str() : std::string(fixed); }
};

struct TControlDesign {
  std::string_view name;    // "radioSave": the name tests and the toolkits find it by
  TControlKind kind;
  std::string_view parent;  // a panel's name; empty: the window itself
  TRect geometry;           // in the parent
  TControlText text;        // caption, button, label or edit text
  int tabIndex;             // within the parent; -1: not a tab stop
  bool checked = false;     // check boxes
  bool unlimitedText = false;  // edits with no length limit of their own
};

// The controls in the order the window declares them.
std::span<const TControlDesign> Controls();
const TControlDesign& Control(std::string_view name);

// A radio group's items in the current language; item 0 is selected at start.
std::vector<std::string> RadioItems(std::string_view groupName);

// Where a radio group's item sits in its group: below the caption, evenly spread over the
// rest of the group's height.
TRect RadioItemRect(int groupWidth, int groupHeight, int index, int count);

// The controls in tab order: the window's own by their tab index, a panel's controls
// (those without a tab stop first) in its place, each by its own tab index. Panels are
// listed too, before their controls; so is every control, tab stop or not.
std::vector<const TControlDesign*> TabOrder();

// Every text the window shows in the current language: captions, items, labels, buttons.
std::vector<std::string> AllTexts();

}  // namespace ui::design
