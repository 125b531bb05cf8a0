/*
 * Turns failed sd-bus results and error replies into EDBusError, each message beginning "D-Bus: "
 * and the label, or "call" when the label is null.
 */
#include "platform/dbus/Error.h"

#include <cstring>

namespace dbus {

int Check(int result, const char* what) {
  if (result < 0) {
    throw EDBusError({}, std::string("D-Bus: ") + (what ? what : "call") + ": " + std::strerror(-result), -result);
  }
  return result;
}

void Raise(const sd_bus_error& error, int result, const char* what) {
  // A negative result wins over the errno mapped from the error's name.
  const int errorNumber = result < 0 ? -result : sd_bus_error_get_errno(&error);
  // The reply's own text, else the system text for the errno.
  std::string text = error.message ? error.message : std::strerror(errorNumber);
  throw EDBusError(error.name ? error.name : "", std::string("D-Bus: ") + (what ? what : "call") + ": " + text, errorNumber);
}

}  // namespace dbus
