// The window's one description, as both toolkits build it: every control's place, text,
// state and tab index, the radio items, and the tab order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/Catalogue.h"
#include "ui/design/MainWindowDesign.h"

namespace {

namespace design = ui::design;
using design::TControlKind;

// One expected control; row i is checked against entry i of design::Controls(), so the rows must
// stay in the design's order, not in tab order.
struct Row {
  const char* name;
  TControlKind kind;
  const char* parent;
  design::TRect geometry;
  const char* japanese;  // the text on a Japanese system
  const char* english;   // and everywhere else
  int tabIndex;
  bool checked;
};

TEST(WindowDesign, ControlsAreAsDesignedInBothLanguages) {
  using enum TControlKind;
  const Row rows[] = {
      {"radioSave", RadioGroup, "", {8, 40, 281, 57}, "保存の方法", "Save to", 0, false},
      {"radioArea", RadioGroup, "", {8, 136, 281, 65}, "キャプチャ範囲", "Capture", 1, false},
      {"Panel1", Panel, "", {0, 287, 296, 37}, "", "", 2, false},
      {"btnStart", Button, "Panel1", {208, 8, 75, 25}, "開始(&S)", "&Start", 0, false},
      {"Panel2", Panel, "", {0, 0, 296, 33}, "", "", 3, false},
      {"Label1", Label, "Panel2", {8, 10, 52, 12}, "ホットキー", "Hotkey", -1, false},
      {"edtHot", Edit, "Panel2", {248, 7, 32, 20}, "W", "W", 0, false},
      {"chkShift", CheckBox, "Panel2", {112, 8, 49, 17}, "Shift", "Shift", 1, true},
      {"chkCtrl", CheckBox, "Panel2", {72, 8, 41, 17}, "Ctrl", "Ctrl", 2, true},
      {"chkAlt", CheckBox, "Panel2", {160, 8, 41, 17}, "Alt", "Alt", 3, false},
      {"chkWin", CheckBox, "Panel2", {200, 8, 41, 17}, "Win", "Win", 4, false},
      {"radioFormat", RadioGroup, "", {8, 208, 281, 73}, "保存形式", "Format", 4, false},
      {"btnHelp", Button, "Panel1", {8, 8, 25, 25}, "?", "?", 1, false},
      {"edtDir", Edit, "", {8, 104, 257, 20}, "", "", 5, false},
      {"btnDir", Button, "", {264, 104, 25, 17}, "...", "...", 6, false},
  };
  const auto controls = design::Controls();
  // Checked before the loop, so indexing rows[i] with the design's count cannot run past the
  // table.
  ASSERT_EQ(controls.size(), std::size(rows));
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const Row& row = rows[i];
    const design::TControlDesign& c = controls[i];
    // Every failure below is reported under the control's name.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(c.name, row.name);
    EXPECT_EQ(c.kind, row.kind);
    EXPECT_EQ(c.parent, row.parent);
    EXPECT_EQ(c.geometry, row.geometry);
    EXPECT_EQ(c.tabIndex, row.tabIndex);
    EXPECT_EQ(c.checked, row.checked);
    // edtHot is the only control whose text is unlimited; every other control must report false.
    EXPECT_EQ(c.unlimitedText, c.name == "edtHot");
    // Read before the scope below: the test process's default language is expected to give the
    // Japanese text.
    EXPECT_EQ(c.text.Resolve(), row.japanese);
    // The scope ends with this loop pass, so the next control's first Resolve is back in the
    // default language.
    text::LanguageScope english("en");
    EXPECT_EQ(c.text.Resolve(), row.english);
  }
}

// Each group's items in order, checked in the default language and then inside an English scope,
// as in the test above.
TEST(WindowDesign, RadioItemsInBothLanguages) {
  struct Group {
    const char* name;
    std::vector<std::string> japanese, english;
  };
  const Group groups[] = {
      {"radioSave",
       {"デスクトップへ保存（ウィンドウの名前で）", "指定フォルダへ保存"},
       {"Desktop (named after the window)", "Folder below"}},
      {"radioArea",
       {"アクティブなウィンドウ", "アクティブなウィンドウのクライアント", "デスクトップ全体"},
       {"Active window", "Active window's client area", "Whole desktop"}},
      {"radioFormat", {"BMP", "PNG", "GIF", "JPEG"}, {"BMP", "PNG", "GIF", "JPEG"}},
  };
  for (const Group& g : groups) {
    EXPECT_EQ(design::RadioItems(g.name), g.japanese);
    // Ends at the end of this pass, so the next group is read in the default language again.
    text::LanguageScope english("en");
    EXPECT_EQ(design::RadioItems(g.name), g.english);
  }
}

// Items sit below the caption, spread evenly over the rest of the group.
TEST(WindowDesign, RadioItemsAreSpreadBelowTheCaption) {
  // Items are inset 8 on each side (8 + 265 + 8 = 281) and start 14 down; item 1 of two in a
  // 57-high group starts at 14 + 19 = 33.
  EXPECT_EQ(design::RadioItemRect(281, 57, 0, 2), (design::TRect{8, 14, 265, 19}));
  EXPECT_EQ(design::RadioItemRect(281, 57, 1, 2), (design::TRect{8, 33, 265, 19}));
  // Four items in 73 px are 13 high, so item 3 starts at 14 + 3 * 13 = 53.
  EXPECT_EQ(design::RadioItemRect(281, 73, 3, 4), (design::TRect{8, 53, 265, 13}));
}

TEST(WindowDesign, TabOrderFollowsTheTabIndexesPanelsInTheirPlace) {
  std::vector<std::string_view> order;
  // Top-level controls go by tab index, with each panel's children right after it, by their own
  // index: btnHelp (1) follows btnStart (0), though the design lists it later.
  for (const design::TControlDesign* c : design::TabOrder()) order.push_back(c->name);
  const std::vector<std::string_view> expected = {"radioSave", "radioArea", "Panel1",  "btnStart",    "btnHelp",
                                                  "Panel2",    "Label1",    "edtHot",  "chkShift",    "chkCtrl",
                                                  "chkAlt",    "chkWin",    "radioFormat", "edtDir", "btnDir"};
  EXPECT_EQ(order, expected);
}

TEST(WindowDesign, WindowAndFont) {
  EXPECT_EQ(design::WindowCaption, "Vantora");
  EXPECT_EQ(design::ClientWidth, 296);
  EXPECT_EQ(design::ClientHeight, 324);
  EXPECT_EQ(design::WindowLeft, 192);
  EXPECT_EQ(design::WindowTop, 114);
  EXPECT_EQ(design::FontFace, "ＭＳ Ｐゴシック");
  EXPECT_EQ(design::FontPixels, 12);
  // The design's font is used only in the default language; the English scope turns it off.
  EXPECT_TRUE(design::UsesDesignFont());
  text::LanguageScope english("en");
  EXPECT_FALSE(design::UsesDesignFont());
}

}  // namespace
