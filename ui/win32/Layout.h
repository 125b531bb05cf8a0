#pragma once
// The window as designed at 96 dots per inch: every control's kind, parent, geometry,
// text and style, in tab order.
#include <span>

#include <windows.h>

namespace ui {

constexpr UINT DesignDpi = 96;
constexpr int ClientWidth = 296, ClientHeight = 324;
constexpr int WindowLeft = 192, WindowTop = 114;
constexpr DWORD WindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD WindowExStyle = 0;
constexpr int FontHeight = -12;
constexpr wchar_t FontFace[] = L"ＭＳ Ｐゴシック";

struct ControlLayout {
  int id;
  int parent;  // 0: the window itself
  const wchar_t* className;
  const wchar_t* text;
  DWORD style;
  DWORD exStyle;
  int left, top, width, height;
};

struct RadioGroupLayout {
  int id;
  int firstItemId;
  const wchar_t* caption;
  std::span<const wchar_t* const> items;
  int left, top, width, height;
};

// Where a radio group's item i sits: below the caption, evenly spread over the rest.
RECT RadioItemRect(const RadioGroupLayout& group, int index);

// A plain control or a radio group.
struct Declared {
  const ControlLayout* control;
  const RadioGroupLayout* group;
};
// Every control in the order it is created, which is the tab order: the window's own
// controls by their tab index, a panel's controls right after the panel.
std::span<const Declared> CreationOrder();

// Design pixels at the given dots per inch.
inline int Scale(int pixels, UINT dpi) { return MulDiv(pixels, static_cast<int>(dpi), static_cast<int>(DesignDpi)); }

}  // namespace ui
