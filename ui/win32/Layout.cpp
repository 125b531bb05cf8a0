#include "ui/win32/Layout.h"

#include <stdexcept>
#include <string>

#include "ui/win32/ControlIds.h"

namespace ui {
namespace {

using design::TControlKind;

constexpr DWORD Child = WS_CHILD | WS_VISIBLE;
// Each tab stop starts a group of its own, so the arrow keys stay inside radio groups.
constexpr DWORD Stop = WS_TABSTOP | WS_GROUP;

const TControlIds& IdsOf(std::string_view name) {
  for (const TControlIds& ids : ControlIdTable)
    if (ids.name == name) return ids;
  throw std::out_of_range("no identifier for " + std::string(name));
}

// A control of the design as a Win32 control: class and styles by its kind.
ControlLayout Translate(const design::TControlDesign& d) {
  const TControlIds& ids = IdsOf(d.name);
  ControlLayout layout{&d, ids.id, ids.firstItemId, L"BUTTON", 0, 0};
  switch (d.kind) {
    case TControlKind::RadioGroup:
      // The box; its items are BS_AUTORADIOBUTTON siblings made beside it.
      layout.style = Child | WS_GROUP | BS_GROUPBOX;
      break;
    case TControlKind::Panel:
      // Panels are statics that hold controls: WS_EX_CONTROLPARENT lets Tab walk into them.
      layout.className = L"STATIC";
      layout.style = Child | WS_GROUP | SS_NOTIFY;
      layout.exStyle = WS_EX_CONTROLPARENT;
      break;
    case TControlKind::Button: layout.style = Child | Stop | BS_PUSHBUTTON; break;
    case TControlKind::Label:
      layout.className = L"STATIC";
      layout.style = Child | WS_GROUP | SS_LEFT;
      break;
    case TControlKind::Edit:
      layout.className = L"EDIT";
      layout.style = Child | Stop | ES_AUTOHSCROLL | ES_LEFT;
      layout.exStyle = WS_EX_CLIENTEDGE;
      break;
    case TControlKind::CheckBox: layout.style = Child | Stop | BS_AUTOCHECKBOX; break;
  }
  return layout;
}

}  // namespace

std::vector<ControlLayout> CreationOrder() {
  std::vector<ControlLayout> order;
  for (const design::TControlDesign* d : design::TabOrder()) order.push_back(Translate(*d));
  return order;
}

int ControlIdOf(std::string_view name) { return IdsOf(name).id; }

RECT RadioItemRect(const design::TControlDesign& group, int index, int count) {
  const design::TRect item = design::RadioItemRect(group.geometry.width, group.geometry.height, index, count);
  const int left = group.geometry.left + item.left;
  const int top = group.geometry.top + item.top;
  return {left, top, left + item.width, top + item.height};
}

}  // namespace ui
