#pragma once
// The program's application id, told to the portal. A program outside a sandbox has no
// id the portal can see; newer portals (1.19.4 and later) let it name one through the
// host registry, and GNOME 48's global shortcuts refuse a program without one. The id
// is the name of the program's desktop file.
#include "platform/dbus/Bus.h"

namespace portal {

// The window program's id (its desktop file is AppId + ".desktop").
extern const char* const AppId;

// Registers appId for this connection with the portal, before any other portal call on
// it (the portal fixes a connection's id at its first call). Returns whether the portal
// took it; a portal without the registry (older ones) or none at all only returns false,
// and the connection stays as it was.
bool RegisterApplication(const dbus::TBus& bus, const char* appId);

}  // namespace portal
