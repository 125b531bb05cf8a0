/*
 * Opens the user's session bus, reads a portal interface's version over plain sd-bus, and turns an
 * sd-bus error into one line of text.
 */
#include "platform/portal/PortalBus.h"

#include <cstring>

namespace portal {

BusPtr OpenSessionBus() {
  sd_bus* bus = nullptr;
  if (sd_bus_open_user(&bus) < 0) return nullptr;
  return BusPtr(bus);
}

std::string DescribeError(const sd_bus_error& error, int result) {
  if (error.name != nullptr) return std::string(error.name) + ": " + (error.message ? error.message : "");
  // Without a named error, the call's negative errno result is made positive so that strerror can
  // describe it.
  return std::strerror(result < 0 ? -result : result);
}

unsigned PortalInterfaceVersion(sd_bus* bus, const char* interface) {
  sd_bus_error error = SD_BUS_ERROR_NULL;
  std::uint32_t version = 0;
  const int r = sd_bus_get_property_trivial(bus, PortalService, PortalObject, interface, "version", &error, 'u',
                                            &version);
  sd_bus_error_free(&error);
  // Any failure, a missing interface included, reads as version 0.
  return r < 0 ? 0 : version;
}

}  // namespace portal
