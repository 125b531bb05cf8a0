#pragma once
// One call to a portal that answers later: the portal creates a Request object whose
// Response signal carries the outcome. Its path is predictable from our unique name and a
// token we choose, so the subscription is in place before the call is made and no answer
// can slip past.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/portal/PortalBus.h"

namespace portal {

// The Response signal's codes.
enum : std::uint32_t { ResponseSuccess = 0, ResponseCancelled = 1, ResponseOther = 2 };

class PortalRequest {
 public:
  // Receives the response code and the message positioned at the results (a{sv}).
  using Handler = std::function<void(std::uint32_t response, sd_bus_message* results)>;

  // Subscribes to the Response of the request the next call with Token() will create.
  // A bus without a unique name (not connected) raises std::runtime_error.
  PortalRequest(sd_bus* bus, Handler handler);

  // The handle_token option for the call.
  const std::string& Token() const { return token_; }
  const std::string& Path() const { return path_; }

  // An older portal may answer with another handle than the predicted one: follow it.
  void Follow(std::string_view handle);

  bool Answered() const { return answered_; }

 private:
  static int OnResponse(sd_bus_message* message, void* self, sd_bus_error*);
  void Subscribe(const std::string& path);

  sd_bus* bus_;
  Handler handler_;
  std::string token_;
  std::string path_;
  SlotPtr slot_;
  SlotPtr followSlot_;
  bool answered_ = false;
};

// A fresh token that is a valid object path element, unique within this process.
std::string NewToken(std::string_view prefix);

// The predicted Request or Session path for the token: the sender's unique name without
// its ':' and with '.' as '_', under the portal's request (or session) folder.
std::string PredictedPath(std::string_view folder, std::string_view uniqueName, std::string_view token);

// Reads one entry of an a{sv} results dictionary the message is positioned at.
// For each key, read(key, message) is called with the message at the variant; it reads
// the variant or leaves it to be skipped (return false). Returns a negative errno on a
// malformed message.
int ReadVardict(sd_bus_message* message, const std::function<bool(std::string_view key, sd_bus_message*)>& read);

// Reads a variant holding "s" or "o" into text; false when it holds another type.
bool ReadStringVariant(sd_bus_message* message, std::string& text);

}  // namespace portal
