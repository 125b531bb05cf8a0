/*
 * Keeps the address of the session bus and opens it on the first Get, making the pump then; the
 * attempt is made once, so a failed open stays null on every later call.
 */
#include "platform/dbus/SessionBus.h"

namespace dbus {

TSessionBus::TSessionBus(const char* address, const char* runtimeDir, TBusPumpMaker pump)
    : makePump_(std::move(pump)) {
  if (address != nullptr && *address != '\0') address_ = address;
  else if (runtimeDir != nullptr && *runtimeDir != '\0') address_ = std::string("unix:path=") + runtimeDir + "/bus";
}

TSessionBus::~TSessionBus() = default;

const TBus* TSessionBus::Get() {
  if (!opened_) {
    opened_ = true;
    if (!address_.empty()) bus_ = TBus::AtAddress(address_);
    if (bus_ && makePump_) pump_ = makePump_(*bus_);
  }
  return bus_ ? &*bus_ : nullptr;
}

}  // namespace dbus
