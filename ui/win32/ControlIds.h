#pragma once
// The command identifiers of the window's controls (also how tests find them). They start
// above IDOK and IDCANCEL, which the dialog manager sends for Enter and Escape.
#include <string_view>

namespace ui {

enum ControlId : int {
  idRadioSave = 100,
  idRadioSaveItem0 = 110,  // items 110, 111
  idRadioArea = 200,
  idRadioAreaItem0 = 210,  // items 210 to 212
  idPanel1 = 300,
  idBtnStart = 301,
  idBtnHelp = 302,
  idPanel2 = 400,
  idLabel1 = 401,
  idEdtHot = 402,
  idChkShift = 403,
  idChkCtrl = 404,
  idChkAlt = 405,
  idChkWin = 406,
  idRadioFormat = 500,
  idRadioFormatItem0 = 510,  // items 510 to 513
  idEdtDir = 600,
  idBtnDir = 601,
};

// Each control of the design (ui/design) by its name; radio groups with their item 0.
struct TControlIds {
  std::string_view name;
  int id;
  int firstItemId;
};
inline constexpr TControlIds ControlIdTable[] = {
    {"radioSave", idRadioSave, idRadioSaveItem0},
    {"radioArea", idRadioArea, idRadioAreaItem0},
    {"Panel1", idPanel1, 0},
    {"btnStart", idBtnStart, 0},
    {"Panel2", idPanel2, 0},
    {"Label1", idLabel1, 0},
    {"edtHot", idEdtHot, 0},
    {"chkShift", idChkShift, 0},
    {"chkCtrl", idChkCtrl, 0},
    {"chkAlt", idChkAlt, 0},
    {"chkWin", idChkWin, 0},
    {"radioFormat", idRadioFormat, idRadioFormatItem0},
    {"btnHelp", idBtnHelp, 0},
    {"edtDir", idEdtDir, 0},
    {"btnDir", idBtnDir, 0},
};

}  // namespace ui
