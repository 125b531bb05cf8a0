#pragma once
// The portal's names, the session bus it is on, and its interfaces' versions (the owning
// handles are the shared D-Bus plumbing's).
#include <systemd/sd-bus.h>

#include <string>

#include "platform/dbus/Handles.h"

namespace portal {

using BusPtr = dbus::TBusHandle;
using MessagePtr = dbus::TMessage;
using SlotPtr = dbus::TSlot;

inline constexpr const char* PortalService = "org.freedesktop.portal.Desktop";
inline constexpr const char* PortalObject = "/org/freedesktop/portal/desktop";

// The user's session bus, or null when there is none (no session, no address).
BusPtr OpenSessionBus();

// A D-Bus error as one line for diagnostics: "name: message".
std::string DescribeError(const sd_bus_error& error, int result);

// The portal object's "version" property of the interface, or 0 when the running portal
// does not offer the interface (no portal, or no backend for it).
unsigned PortalInterfaceVersion(sd_bus* bus, const char* interface);

}  // namespace portal
