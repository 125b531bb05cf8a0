#pragma once
// Whether this Wayland session runs KWin with its screenshot service, version 4 or later
// (the captured window's id comes with the picture, which the window's title and frame
// are asked by).
#include <memory>
#include <string>

#include "app/ports/Desktop.h"
#include "platform/dbus/Bus.h"

namespace kwin {

struct TKWinRoad {
  std::unique_ptr<app::IDesktop> desktop;  // null: no KWin screenshot service here
  std::string notice;                      // what works here, one line
};

// bus: the program's session bus, which must outlive the road's desktop.
TKWinRoad ProbeKWin(const dbus::TBus& bus);

}  // namespace kwin
