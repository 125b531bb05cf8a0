#pragma once
// Owning handles for the sd-bus objects the portal roads use, and the portal's names.
#include <systemd/sd-bus.h>

#include <memory>
#include <string>

namespace portal {

struct BusUnref {
  void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
struct MessageUnref {
  void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};
struct SlotUnref {
  void operator()(sd_bus_slot* slot) const { sd_bus_slot_unref(slot); }
};
using BusPtr = std::unique_ptr<sd_bus, BusUnref>;
using MessagePtr = std::unique_ptr<sd_bus_message, MessageUnref>;
using SlotPtr = std::unique_ptr<sd_bus_slot, SlotUnref>;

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
