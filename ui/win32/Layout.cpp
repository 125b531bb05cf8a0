#include "ui/win32/Layout.h"

#include <array>

#include "ui/win32/ControlIds.h"

namespace ui {
namespace {

// A radio group's items sit below its caption, evenly spread over the rest of its height.
constexpr int CaptionHeight = 14;
constexpr int ItemIndent = 8;
constexpr int BottomMargin = 4;

constexpr DWORD Child = WS_CHILD | WS_VISIBLE;
// Each tab stop starts a group of its own, so the arrow keys stay inside radio groups.
constexpr DWORD Stop = WS_TABSTOP | WS_GROUP;

constexpr std::array<const wchar_t*, 2> SaveItems = {L"デスクトップへ保存（ウィンドウの名前で）", L"指定フォルダへ保存"};
constexpr std::array<const wchar_t*, 3> AreaItems = {L"アクティブなウィンドウ", L"アクティブなウィンドウのクライアント",
                                                     L"デスクトップ全体"};
constexpr std::array<const wchar_t*, 4> FormatItems = {L"BMP", L"PNG", L"GIF", L"JPEG"};

const RadioGroupLayout radioSave{idRadioSave, idRadioSaveItem0, L"保存の方法", SaveItems, 8, 40, 281, 57};
const RadioGroupLayout radioArea{idRadioArea, idRadioAreaItem0, L"キャプチャ範囲", AreaItems, 8, 136, 281, 65};
const RadioGroupLayout radioFormat{idRadioFormat, idRadioFormatItem0, L"保存形式", FormatItems, 8, 208, 281, 73};

// Panels are statics that hold controls: WS_EX_CONTROLPARENT lets Tab walk into them.
constexpr DWORD Panel = Child | WS_GROUP | SS_NOTIFY;
constexpr DWORD PanelEx = WS_EX_CONTROLPARENT;
constexpr DWORD Button = Child | Stop | BS_PUSHBUTTON;
constexpr DWORD CheckBox = Child | Stop | BS_AUTOCHECKBOX;
constexpr DWORD Edit = Child | Stop | ES_AUTOHSCROLL | ES_LEFT;

// Panel1 is aligned to the bottom and Panel2 to the top of the 296x324 client area.
const ControlLayout Panel1{idPanel1, 0, L"STATIC", L"", Panel, PanelEx, 0, 287, 296, 37};
const ControlLayout btnStart{idBtnStart, idPanel1, L"BUTTON", L"開始(&S)", Button, 0, 208, 8, 75, 25};
const ControlLayout btnHelp{idBtnHelp, idPanel1, L"BUTTON", L"?", Button, 0, 8, 8, 25, 25};
const ControlLayout Panel2{idPanel2, 0, L"STATIC", L"", Panel, PanelEx, 0, 0, 296, 33};
const ControlLayout Label1{idLabel1, idPanel2, L"STATIC", L"ホットキー", Child | WS_GROUP | SS_LEFT, 0, 8, 10, 52, 12};
const ControlLayout edtHot{idEdtHot, idPanel2, L"EDIT", L"W", Edit, WS_EX_CLIENTEDGE, 248, 7, 32, 20};
const ControlLayout chkShift{idChkShift, idPanel2, L"BUTTON", L"Shift", CheckBox, 0, 112, 8, 49, 17};
const ControlLayout chkCtrl{idChkCtrl, idPanel2, L"BUTTON", L"Ctrl", CheckBox, 0, 72, 8, 41, 17};
const ControlLayout chkAlt{idChkAlt, idPanel2, L"BUTTON", L"Alt", CheckBox, 0, 160, 8, 41, 17};
const ControlLayout chkWin{idChkWin, idPanel2, L"BUTTON", L"Win", CheckBox, 0, 200, 8, 41, 17};
const ControlLayout edtDir{idEdtDir, 0, L"EDIT", L"", Edit, WS_EX_CLIENTEDGE, 8, 104, 257, 20};
const ControlLayout btnDir{idBtnDir, 0, L"BUTTON", L"...", Button, 0, 264, 104, 25, 17};

// The window's tab order (radioSave 0, radioArea 1, Panel1 2, Panel2 3, radioFormat 4,
// edtDir 5, btnDir 6) and within each panel the controls' own order. Controls are
// created in this order, and Tab follows creation order.
const std::array<Declared, 15> Order = {{
    {nullptr, &radioSave},
    {nullptr, &radioArea},
    {&Panel1, nullptr},
    {&btnStart, nullptr},
    {&btnHelp, nullptr},
    {&Panel2, nullptr},
    {&Label1, nullptr},
    {&edtHot, nullptr},
    {&chkShift, nullptr},
    {&chkCtrl, nullptr},
    {&chkAlt, nullptr},
    {&chkWin, nullptr},
    {nullptr, &radioFormat},
    {&edtDir, nullptr},
    {&btnDir, nullptr},
}};

}  // namespace

RECT RadioItemRect(const RadioGroupLayout& group, int index) {
  const int count = static_cast<int>(group.items.size());
  const int itemHeight = (group.height - CaptionHeight - BottomMargin) / count;
  const int left = group.left + ItemIndent;
  const int top = group.top + CaptionHeight + index * itemHeight;
  return {left, top, left + group.width - 2 * ItemIndent, top + itemHeight};
}

std::span<const Declared> CreationOrder() { return Order; }

}  // namespace ui
