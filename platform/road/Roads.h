#pragma once
// The program's road table: one row per desktop road, in the order a Wayland session
// probes them. KWin comes first: KDE also runs a portal, but only KWin gives windows and
// their titles. The portal comes last: it asks the user, and cannot capture windows
// everywhere. The X display's row is the X11 session's, and XWayland's where no other
// answers.
#include <span>

#include "platform/road/RoadTable.h"

namespace road {

extern const std::span<const TRoadRow> Roads;

}  // namespace road
