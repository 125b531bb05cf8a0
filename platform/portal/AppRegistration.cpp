/*
 * Sends the host registry's Register call with the id and empty options, waiting up to 25 seconds.
 * Any D-Bus error, the timeout included, becomes false.
 */
#include "platform/portal/AppRegistration.h"

#include "platform/dbus/Vardict.h"
#include "platform/portal/PortalObject.h"

namespace portal {

const char* const AppId = VANTORA_APP_ID;

bool RegisterApplication(const dbus::TBus& bus, const char* appId) {
  try {
    dbus::TMessage call =
        bus.NewMethodCall(PortalService, PortalObject, "org.freedesktop.host.portal.Registry", "Register");
    dbus::Check(sd_bus_message_append_basic(call.get(), SD_BUS_TYPE_STRING, appId), "Register");
    dbus::AppendOptions(call.get(), {});
    bus.Call(call.get(), std::chrono::seconds(25));
    return true;
  } catch (const dbus::EDBusError&) {
    return false;
  }
}

}  // namespace portal
