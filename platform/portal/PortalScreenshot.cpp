/*
 * Asks which Screenshot targets the portal offers, takes a non-interactive screenshot through a
 * PortalRequest, waits for its Response until a deadline, and turns the returned file URI into a
 * local path. A bus failure during the call, a timeout, a refusal and a success without a URI each
 * raise EScreenReadError with its own text.
 */
#include "platform/portal/PortalScreenshot.h"

#include "app/ports/ScreenReadError.h"
#include "platform/dbus/Vardict.h"
#include "platform/portal/PortalRequest.h"
#include "platform/portal/PortalTexts.h"

namespace portal {
namespace {

constexpr const char* ScreenshotInterface = "org.freedesktop.portal.Screenshot";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::uint32_t AvailableScreenshotTargets(const dbus::TBus& bus) {
  // AvailableTargets is only read from interface version 3 on; an older portal reports no targets.
  if (PortalInterfaceVersion(bus, ScreenshotInterface) < 3) return 0;
  try {
    return bus.GetPropertyU32(PortalService, PortalObject, ScreenshotInterface, "AvailableTargets",
                              std::chrono::seconds(25));
  } catch (const dbus::EDBusError&) {
    return 0;
  }
}

std::string TakeScreenshot(const dbus::TBus& bus, std::optional<std::uint32_t> target,
                           std::chrono::milliseconds timeout) {
  // One deadline covers both the method call's reply and the wait for the Response.
  const auto deadline = dbus::TClock::now() + timeout;
  std::optional<std::uint32_t> response;
  std::string uri;
  try {
    // Subscribed before the call is sent, so an early Response is not missed; the handler only
    // records the code and, on success, the uri.
    PortalRequest request(bus, [&](std::uint32_t code, const dbus::TVardict& results) {
      response = code;
      if (code == ResponseSuccess) uri = dbus::AsString(results, "uri").value_or(std::string());
    });
    dbus::TMessage call = bus.NewMethodCall(PortalService, PortalObject, ScreenshotInterface, "Screenshot");
    // The empty string is the parent window argument.
    dbus::Check(sd_bus_message_append_basic(call.get(), SD_BUS_TYPE_STRING, ""), "Screenshot");
    dbus::TOptions options{{"handle_token", request.Token()}, {"interactive", false}, {"modal", false}};
    if (target) options.push_back({"target", *target});
    dbus::AppendOptions(call.get(), options);
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - dbus::TClock::now());
    const dbus::TMessage reply = bus.Call(call.get(), left);
    const char* handle = nullptr;
    // An older portal may return a handle other than the predicted path; Follow subscribes to it
    // too.
    if (sd_bus_message_read_basic(reply.get(), SD_BUS_TYPE_OBJECT_PATH, &handle) > 0 && handle != nullptr)
      request.Follow(handle);
    if (!bus.WaitUntil([&] { return response.has_value(); }, deadline))
      throw app::EScreenReadError(ScreenshotTimedOutText);
  } catch (const dbus::EDBusError& error) {
    throw app::EScreenReadError(text::Format(ScreenshotUnavailableText, {error.what()}));
  }
  // Here response always holds a value: a failed wait threw above.
  if (*response != ResponseSuccess) throw app::EScreenReadError(ScreenshotRefusedText);
  if (uri.empty()) throw app::EScreenReadError(app::ScreenReadFailedText);
  return uri;
}

std::optional<std::string> PathOfFileUri(const std::string& uri) {
  constexpr std::string_view scheme = "file://";
  if (!uri.starts_with(scheme)) return std::nullopt;
  std::string_view rest = std::string_view(uri).substr(scheme.size());
  // "file:///path" or "file://localhost/path": the authority must name this machine.
  const std::size_t slash = rest.find('/');
  // With no slash after the scheme there is no path.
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
    // A '%' needs two hex digits after it: %20 gives high 2, low 0, byte 32, a space; a truncated
    // or non-hex escape rejects the whole URI.
    const int high = i + 2 < rest.size() ? HexValue(rest[i + 1]) : -1;
    const int low = high >= 0 ? HexValue(rest[i + 2]) : -1;
    if (low < 0) return std::nullopt;
    const char byte = static_cast<char>(high * 16 + low);
    // A decoded NUL cannot stand in a file path, so the URI is refused.
    if (byte == '\0') return std::nullopt;
    path += byte;
    // Skips the two digits just decoded.
    i += 2;
  }
  return path;
}

}  // namespace portal
