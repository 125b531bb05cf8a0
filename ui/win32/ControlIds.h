#pragma once
// The command identifiers of the window's controls (also how tests find them). They start
// above IDOK and IDCANCEL, which the dialog manager sends for Enter and Escape.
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

}  // namespace ui
