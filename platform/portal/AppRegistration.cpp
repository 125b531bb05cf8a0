#include "platform/portal/AppRegistration.h"

#include "platform/portal/PortalBus.h"

namespace portal {

const char* const AppId = VANTORA_APP_ID;

bool RegisterApplication(sd_bus* bus, const char* appId) {
  sd_bus_error error = SD_BUS_ERROR_NULL;
  const int r = sd_bus_call_method(bus, PortalService, PortalObject, "org.freedesktop.host.portal.Registry", "Register",
                                   &error, nullptr, "sa{sv}", appId, 0);
  sd_bus_error_free(&error);
  return r >= 0;
}

}  // namespace portal
