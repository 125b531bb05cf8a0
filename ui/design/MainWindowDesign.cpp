/*
 * Keeps the whole window in one table, Declared, and answers every question the toolkits ask from
 * it: the lookup of a control by name, the items of each radio group in the current language,
 * where each item sits, the tab order, and every text shown. Texts are resolved each time they are
 * asked for, so they follow the current language.
 */
#include "ui/design/MainWindowDesign.h"

#include <algorithm>
#include <stdexcept>

#include "output/OutputFormat.h"
#include "ui/design/WindowTexts.h"

namespace ui::design {
namespace {

using enum TControlKind;

// T keeps a pointer to the catalogue entry, not its string, so Resolve reads the current language
// each time. Fixed leaves the pointer null.
constexpr TControlText T(const text::Text& translated) { return {&translated, {}}; }
constexpr TControlText Fixed(std::string_view text) { return {nullptr, text}; }

// Panel1 is aligned to the bottom and Panel2 to the top of the client area.
const TControlDesign Declared[] = {
    {"radioSave", RadioGroup, "", {8, 40, 281, 57}, T(texts::radioSave), 0},
    {"radioArea", RadioGroup, "", {8, 136, 281, 65}, T(texts::radioArea), 1},
    {"Panel1", Panel, "", {0, 287, 296, 37}, Fixed(""), 2},
    {"btnStart", Button, "Panel1", {208, 8, 75, 25}, T(texts::btnStart), 0},
    {"Panel2", Panel, "", {0, 0, 296, 33}, Fixed(""), 3},
    {"Label1", Label, "Panel2", {8, 10, 52, 12}, T(texts::Label1), -1},
    {"edtHot", Edit, "Panel2", {248, 7, 32, 20}, Fixed("W"), 0, false, true},
    {"chkShift", CheckBox, "Panel2", {112, 8, 49, 17}, Fixed("Shift"), 1, true},
    {"chkCtrl", CheckBox, "Panel2", {72, 8, 41, 17}, Fixed("Ctrl"), 2, true},
    {"chkAlt", CheckBox, "Panel2", {160, 8, 41, 17}, Fixed("Alt"), 3},
    {"chkWin", CheckBox, "Panel2", {200, 8, 41, 17}, Fixed("Win"), 4},
    {"radioFormat", RadioGroup, "", {8, 208, 281, 73}, T(texts::radioFormat), 4},
    {"btnHelp", Button, "Panel1", {8, 8, 25, 25}, Fixed("?"), 1},
    {"edtDir", Edit, "", {8, 104, 257, 20}, Fixed(""), 5},  // FormCreate fills it
    {"btnDir", Button, "", {264, 104, 25, 17}, Fixed("..."), 6},
};

// A radio group's items sit below its caption, evenly spread over the rest of its height.
constexpr int CaptionHeight = 14;
// Used as both the left and the right margin: the width loses twice this value.
constexpr int ItemIndent = 8;
constexpr int BottomMargin = 4;

// Reads each text at call time, in the current language.
std::vector<std::string> Resolved(std::initializer_list<const text::Text*> items) {
  std::vector<std::string> texts;
  for (const text::Text* item : items) texts.push_back(item->Str());
  return texts;
}

// The parent's controls by tab index, those without a tab stop first.
std::vector<const TControlDesign*> ChildrenInTabOrder(std::string_view parent) {
  // Only direct children are collected; an empty parent means the window's own controls.
  std::vector<const TControlDesign*> children;
  for (const TControlDesign& control : Declared)
    if (control.parent == parent) children.push_back(&control);
  // stable_sort keeps declaration order among equal indexes, and -1 sorts first. For Panel2 the
  // result is Label1(-1), edtHot, chkShift, chkCtrl, chkAlt, chkWin.
  std::stable_sort(children.begin(), children.end(),
                   [](const TControlDesign* a, const TControlDesign* b) { return a->tabIndex < b->tabIndex; });
  return children;
}

}  // namespace

// The design font applies only for the language code "ja".
bool UsesDesignFont() { return text::Language() == "ja"; }

std::span<const TControlDesign> Controls() { return Declared; }

// Linear search by exact name; an unknown name throws std::out_of_range.
const TControlDesign& Control(std::string_view name) {
  for (const TControlDesign& control : Declared)
    if (control.name == name) return control;
  throw std::out_of_range("no control named " + std::string(name));
}

// Format labels come from output::OutputFormats in that table's order, so item i is that table's
// row i.
std::vector<std::string> RadioItems(std::string_view groupName) {
  if (groupName == "radioSave") return Resolved({&texts::radioSaveDesktop, &texts::radioSaveFolder});
  if (groupName == "radioArea")
    return Resolved({&texts::radioAreaWindow, &texts::radioAreaClient, &texts::radioAreaDesktop});
  if (groupName == "radioFormat") {
    std::vector<std::string> labels;
    for (const output::TFormatRow& row : output::OutputFormats) labels.emplace_back(row.label);
    return labels;
  }
  throw std::out_of_range("no radio group named " + std::string(groupName));
}

TRect RadioItemRect(int groupWidth, int groupHeight, int index, int count) {
  // For radioArea (281×65, 3 items): (65-14-4)/3 = 15 by integer division. Item 1 is then at top
  // 14+15 = 29 with width 281-16 = 265, and any remainder is left at the bottom. count must be
  // positive.
  const int itemHeight = (groupHeight - CaptionHeight - BottomMargin) / count;
  return {ItemIndent, CaptionHeight + index * itemHeight, groupWidth - 2 * ItemIndent, itemHeight};
}

// Traced from the table: radioSave, radioArea, Panel1, btnStart, btnHelp, Panel2, Label1, edtHot,
// chkShift, chkCtrl, chkAlt, chkWin, radioFormat, edtDir, btnDir.
std::vector<const TControlDesign*> TabOrder() {
  std::vector<const TControlDesign*> order;
  for (const TControlDesign* control : ChildrenInTabOrder("")) {
    order.push_back(control);
    // Only one level is descended: a panel's own panels would not be expanded.
    if (control->kind == Panel)
      for (const TControlDesign* child : ChildrenInTabOrder(control->name)) order.push_back(child);
  }
  return order;
}

std::vector<std::string> AllTexts() {
  std::vector<std::string> all;
  for (const TControlDesign& control : Declared) {
    // Empty texts, such as the panels' and edtDir's, are skipped. A radio group adds its caption
    // and then all its items.
    if (std::string t = control.text.Resolve(); !t.empty()) all.push_back(t);
    if (control.kind == RadioGroup)
      for (std::string& item : RadioItems(control.name)) all.push_back(std::move(item));
  }
  return all;
}

}  // namespace ui::design
