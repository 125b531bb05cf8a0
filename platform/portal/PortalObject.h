#pragma once
// The portal's object on the session bus, and the versions of its interfaces.
#include "platform/dbus/Bus.h"

namespace portal {

inline constexpr const char* PortalService = "org.freedesktop.portal.Desktop";
inline constexpr const char* PortalObject = "/org/freedesktop/portal/desktop";

// The portal object's "version" property of the interface, or 0 when the running portal
// does not offer the interface (no portal, or no backend for it).
unsigned PortalInterfaceVersion(const dbus::TBus& bus, const char* interface);

}  // namespace portal
