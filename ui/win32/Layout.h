#pragma once
// The window's design (ui/design) in Win32's terms: each control's class, styles and
// command identifier, in creation order, and the design's pixels at a monitor's DPI.
#include <string_view>
#include <vector>

#include <windows.h>

#include "ui/design/MainWindowDesign.h"

namespace ui {

constexpr UINT DesignDpi = design::DesignDpi;
constexpr DWORD WindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD WindowExStyle = 0;

struct ControlLayout {
  const design::TControlDesign* design;
  int id;
  int firstItemId;  // radio groups: the identifier of item 0, the others following it
  const wchar_t* className;
  DWORD style;
  DWORD exStyle;
};

// Every control in the order it is created, which is the tab order (the dialog manager's
// Tab follows creation order): the design's tab order.
std::vector<ControlLayout> CreationOrder();

// The command identifier of the control the design names.
int ControlIdOf(std::string_view name);

// A radio group item's rectangle in the window: the design's place in its group.
RECT RadioItemRect(const design::TControlDesign& group, int index, int count);

// Design pixels at the given dots per inch.
inline int Scale(int pixels, UINT dpi) { return MulDiv(pixels, static_cast<int>(dpi), static_cast<int>(DesignDpi)); }

}  // namespace ui
