#pragma once
// One call to a portal that answers later: the portal creates a Request object whose
// Response signal carries the outcome. Its path is predictable from our unique name and a
// token we choose, so the subscription is in place before the call is made and no answer
// can slip past.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/dbus/Bus.h"
#include "platform/dbus/Vardict.h"
#include "platform/portal/PortalObject.h"

namespace portal {

// The Response signal's codes that the roads tell apart (1 is the user's cancel).
enum : std::uint32_t { ResponseSuccess = 0, ResponseOther = 2 };

class PortalRequest {
 public:
  // Receives the response code and the results (empty where the answer carried none
  // that could be read).
  using Handler = std::function<void(std::uint32_t response, const dbus::TVardict& results)>;

  // Subscribes to the Response of the request the next call with Token() will create.
  // Raises dbus::EDBusError where the bus cannot subscribe.
  PortalRequest(const dbus::TBus& bus, Handler handler);
  PortalRequest(const PortalRequest&) = delete;
  PortalRequest& operator=(const PortalRequest&) = delete;

  // The handle_token option for the call.
  const std::string& Token() const { return token_; }

  // An older portal may answer with another handle than the predicted one: follow it.
  void Follow(std::string_view handle);

 private:
  void OnResponse(sd_bus_message* message);
  dbus::TSlot Subscribe(const std::string& path);

  const dbus::TBus& bus_;
  Handler handler_;
  std::string token_;
  std::string path_;
  dbus::TSlot slot_;
  dbus::TSlot followSlot_;
  bool answered_ = false;
};

// A fresh token that is a valid object path element, unique within this process.
std::string NewToken(std::string_view prefix);

// The predicted Request or Session path for the token: the sender's unique name without
// its ':' and with '.' as '_', under the portal's request (or session) folder.
std::string PredictedPath(std::string_view folder, std::string_view uniqueName, std::string_view token);

}  // namespace portal
