#include "platform/portal/PortalRequest.h"

#include <unistd.h>

#include <atomic>
#include <stdexcept>

namespace portal {

std::string NewToken(std::string_view prefix) {
  static std::atomic<unsigned> counter{0};
  return std::string(prefix) + "_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
}

std::string PredictedPath(std::string_view folder, std::string_view uniqueName, std::string_view token) {
  std::string sender(uniqueName.substr(uniqueName.starts_with(':') ? 1 : 0));
  for (char& c : sender)
    if (c == '.') c = '_';
  return std::string(PortalObject) + "/" + std::string(folder) + "/" + sender + "/" + std::string(token);
}

PortalRequest::PortalRequest(sd_bus* bus, Handler handler)
    : bus_(bus), handler_(std::move(handler)), token_(NewToken("vantora")) {
  const char* unique = nullptr;
  if (sd_bus_get_unique_name(bus_, &unique) < 0 || unique == nullptr)
    throw std::runtime_error("portal: the session bus gave no unique name");
  path_ = PredictedPath("request", unique, token_);
  Subscribe(path_);
}

void PortalRequest::Subscribe(const std::string& path) {
  sd_bus_slot* slot = nullptr;
  const int r = sd_bus_match_signal(bus_, &slot, PortalService, path.c_str(), "org.freedesktop.portal.Request",
                                    "Response", &PortalRequest::OnResponse, this);
  if (r < 0) throw std::runtime_error("portal: cannot subscribe to the request's response");
  (path == path_ ? slot_ : followSlot_).reset(slot);
}

void PortalRequest::Follow(std::string_view handle) {
  if (handle != path_ && !followSlot_) Subscribe(std::string(handle));
}

int PortalRequest::OnResponse(sd_bus_message* message, void* self, sd_bus_error*) {
  auto* request = static_cast<PortalRequest*>(self);
  if (request->answered_) return 0;
  std::uint32_t response = ResponseOther;
  if (sd_bus_message_read(message, "u", &response) < 0) response = ResponseOther;
  request->answered_ = true;
  // The handler may destroy this request: nothing of it is touched afterwards.
  Handler handler = request->handler_;
  handler(response, message);
  return 0;
}

int ReadVardict(sd_bus_message* message, const std::function<bool(std::string_view, sd_bus_message*)>& read) {
  int r = sd_bus_message_enter_container(message, 'a', "{sv}");
  if (r < 0) return r;
  while ((r = sd_bus_message_enter_container(message, 'e', "sv")) > 0) {
    const char* key = nullptr;
    if ((r = sd_bus_message_read(message, "s", &key)) < 0) return r;
    if (!read(key, message) && (r = sd_bus_message_skip(message, "v")) < 0) return r;
    if ((r = sd_bus_message_exit_container(message)) < 0) return r;
  }
  if (r < 0) return r;
  return sd_bus_message_exit_container(message);
}

bool ReadStringVariant(sd_bus_message* message, std::string& text) {
  char type = 0;
  const char* contents = nullptr;
  if (sd_bus_message_peek_type(message, &type, &contents) <= 0 || type != 'v' || contents == nullptr) return false;
  const char inner = contents[0];
  if ((inner != 's' && inner != 'o') || contents[1] != '\0') return false;
  const char* value = nullptr;
  if (sd_bus_message_enter_container(message, 'v', contents) < 0) return false;
  if (sd_bus_message_read_basic(message, inner, &value) < 0) return false;
  sd_bus_message_exit_container(message);
  text = value ? value : "";
  return true;
}

}  // namespace portal
