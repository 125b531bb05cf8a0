#include "platform/portal/PortalScreenshot.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/ports/ScreenReadError.h"
#include "platform/portal/PortalRequest.h"
#include "platform/portal/PortalTexts.h"

namespace portal {
namespace {

constexpr const char* ScreenshotInterface = "org.freedesktop.portal.Screenshot";

struct Answer {
  bool received = false;
  std::uint32_t response = ResponseOther;
  std::string uri;
};

// Waits until the answer arrives or the deadline passes, dispatching every message.
bool WaitFor(sd_bus* bus, const Answer& answer, std::chrono::steady_clock::time_point deadline) {
  while (!answer.received) {
    const int r = sd_bus_process(bus, nullptr);
    if (r < 0) return false;
    if (r > 0) continue;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return false;
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - now);
    if (sd_bus_wait(bus, static_cast<std::uint64_t>(left.count())) < 0) return false;
  }
  return true;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::uint32_t AvailableScreenshotTargets(sd_bus* bus) {
  if (PortalInterfaceVersion(bus, ScreenshotInterface) < 3) return 0;
  sd_bus_error error = SD_BUS_ERROR_NULL;
  std::uint32_t targets = 0;
  const int r = sd_bus_get_property_trivial(bus, PortalService, PortalObject, ScreenshotInterface,
                                            "AvailableTargets", &error, 'u', &targets);
  sd_bus_error_free(&error);
  return r < 0 ? 0 : targets;
}

std::string TakeScreenshot(sd_bus* bus, std::optional<std::uint32_t> target, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  Answer answer;
  PortalRequest request(bus, [&answer](std::uint32_t response, sd_bus_message* results) {
    answer.received = true;
    answer.response = response;
    if (response != ResponseSuccess) return;
    ReadVardict(results, [&answer](std::string_view key, sd_bus_message* value) {
      return key == "uri" && ReadStringVariant(value, answer.uri);
    });
  });

  sd_bus_message* raw = nullptr;
  if (sd_bus_message_new_method_call(bus, &raw, PortalService, PortalObject, ScreenshotInterface, "Screenshot") < 0)
    throw app::EScreenReadError(ScreenshotUnavailableText);
  MessagePtr call(raw);
  int r = sd_bus_message_append(call.get(), "s", "");
  r = r < 0 ? r : sd_bus_message_open_container(call.get(), 'a', "{sv}");
  r = r < 0 ? r : sd_bus_message_append(call.get(), "{sv}", "handle_token", "s", request.Token().c_str());
  r = r < 0 ? r : sd_bus_message_append(call.get(), "{sv}", "interactive", "b", 0);
  r = r < 0 ? r : sd_bus_message_append(call.get(), "{sv}", "modal", "b", 0);
  if (target) r = r < 0 ? r : sd_bus_message_append(call.get(), "{sv}", "target", "u", *target);
  r = r < 0 ? r : sd_bus_message_close_container(call.get());
  if (r < 0) throw app::EScreenReadError(ScreenshotUnavailableText);

  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* rawReply = nullptr;
  const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - std::chrono::steady_clock::now());
  r = sd_bus_call(bus, call.get(), static_cast<std::uint64_t>(std::max<std::int64_t>(left.count(), 1)), &error,
                  &rawReply);
  MessagePtr reply(rawReply);
  if (r < 0) {
    std::fprintf(stderr, "portal: Screenshot failed: %s\n", DescribeError(error, r).c_str());
    sd_bus_error_free(&error);
    throw app::EScreenReadError(ScreenshotUnavailableText);
  }
  const char* handle = nullptr;
  if (sd_bus_message_read(reply.get(), "o", &handle) >= 0 && handle != nullptr) request.Follow(handle);

  if (!WaitFor(bus, answer, deadline)) throw app::EScreenReadError(ScreenshotTimedOutText);
  if (answer.response != ResponseSuccess) throw app::EScreenReadError(ScreenshotRefusedText);
  if (answer.uri.empty()) throw app::EScreenReadError(app::ScreenReadFailedText);
  return answer.uri;
}

std::optional<std::string> PathOfFileUri(const std::string& uri) {
  constexpr std::string_view scheme = "file://";
  if (!uri.starts_with(scheme)) return std::nullopt;
  std::string_view rest = std::string_view(uri).substr(scheme.size());
  // "file:///path" or "file://localhost/path": the authority must name this machine.
  const std::size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string_view host = rest.substr(0, slash);
  if (!host.empty() && host != "localhost") return std::nullopt;
  rest = rest.substr(slash);

  std::string path;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] != '%') {
      path += rest[i];
      continue;
    }
    const int high = i + 2 < rest.size() ? HexValue(rest[i + 1]) : -1;
    const int low = high >= 0 ? HexValue(rest[i + 2]) : -1;
    if (low < 0) return std::nullopt;
    const char byte = static_cast<char>(high * 16 + low);
    if (byte == '\0') return std::nullopt;
    path += byte;
    i += 2;
  }
  return path;
}

}  // namespace portal
