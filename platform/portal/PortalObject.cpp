/*
 * Reads the portal object's version property for an interface; any bus error yields 0.
 */
#include "platform/portal/PortalObject.h"

namespace portal {

unsigned PortalInterfaceVersion(const dbus::TBus& bus, const char* interface) {
  try {
    return bus.GetPropertyU32(PortalService, PortalObject, interface, "version", std::chrono::seconds(25));
  } catch (const dbus::EDBusError&) {
    return 0;
  }
}

}  // namespace portal
