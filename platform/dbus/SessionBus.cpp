#include "platform/dbus/SessionBus.h"

namespace dbus {

const TBus* TSessionBus::Get() {
  if (!opened_) {
    opened_ = true;
    bus_ = TBus::Session();
  }
  return bus_ ? &*bus_ : nullptr;
}

}  // namespace dbus
