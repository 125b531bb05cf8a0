/*
 * Builds tokens and predicted object paths for portal calls, and subscribes a PortalRequest to the
 * Response signal at its predicted path, plus one returned handle if that differs. The first
 * Response on either path is decoded and handed to the handler once.
 */
#include "platform/portal/PortalRequest.h"

#include <unistd.h>

#include <atomic>

namespace portal {

std::string NewToken(std::string_view prefix) {
  static std::atomic<unsigned> counter{0};
  // The pid and a process-wide counter: prefix vantora in pid 4242 gives vantora_4242_1, then
  // vantora_4242_2.
  return std::string(prefix) + "_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
}

std::string PredictedPath(std::string_view folder, std::string_view uniqueName, std::string_view token) {
  // E.g. unique name :1.42 becomes 1_42, so token t gives
  // /org/freedesktop/portal/desktop/request/1_42/t.
  std::string sender(uniqueName.substr(uniqueName.starts_with(':') ? 1 : 0));
  for (char& c : sender)
    if (c == '.') c = '_';
  return std::string(PortalObject) + "/" + std::string(folder) + "/" + sender + "/" + std::string(token);
}

PortalRequest::PortalRequest(const dbus::TBus& bus, Handler handler)
    : bus_(bus), handler_(std::move(handler)), token_(NewToken("vantora")) {
  path_ = PredictedPath("request", bus_.UniqueName(), token_);
  slot_ = Subscribe(path_);
}

dbus::TSlot PortalRequest::Subscribe(const std::string& path) {
  return bus_.MatchSignal(PortalService, path.c_str(), "org.freedesktop.portal.Request", "Response",
                          [this](sd_bus_message* message) { OnResponse(message); });
}

void PortalRequest::Follow(std::string_view handle) {
  // At most one extra handle is followed.
  if (handle != path_ && !followSlot_) followSlot_ = Subscribe(std::string(handle));
}

void PortalRequest::OnResponse(sd_bus_message* message) {
  // Both subscriptions can deliver; only the first answer reaches the handler.
  if (answered_) return;
  answered_ = true;
  std::uint32_t response = ResponseOther;
  dbus::TVardict results;
  try {
    dbus::Check(sd_bus_message_read_basic(message, SD_BUS_TYPE_UINT32, &response), "Response");
    results = dbus::ReadVardict(message);
  } catch (const dbus::EDBusError&) {
    // What could be read stands; a response without a code is none we know.
  }
  // The handler may destroy this request: nothing of it is touched afterwards.
  const Handler handler = handler_;
  handler(response, results);
}

}  // namespace portal
