/*
 * Reads window information from Hyprland's JSON answers over its IPC socket. Each question opens
 * its own connection to socketPath_, writes the request and reads the whole answer. FocusedWindow
 * and FindWindow each ask for the border width in a separate request and pass it to WindowOf,
 * which turns one client object into client and frame rectangles. An answer that cannot be parsed
 * raises EWaylandError through Parse, and an answer of the wrong shape gives nullopt.
 */
#include "platform/wayland/HyprlandIpc.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

#include "platform/wayland/WaylandConnection.h"

namespace wayland {

namespace {

using nlohmann::json;

// A missing "at" or "size" defaults to [0,0]. Example: at [100,50], size [800,600] and border 2
// give client {100,50,900,650} and frame {98,48,902,652}.
std::optional<TIpcWindowInfo> WindowOf(const json& client, int borderSize) {
  if (!client.is_object() || !client.contains("address")) return std::nullopt;
  const json at = client.value("at", json::array({0, 0})), size = client.value("size", json::array({0, 0}));
  if (!at.is_array() || at.size() != 2 || !size.is_array() || size.size() != 2) return std::nullopt;
  TIpcWindowInfo info;
  const std::string address = client.value("address", "");
  // The address is read as hexadecimal, and strtoull with base 16 accepts an optional 0x prefix.
  info.token = std::strtoull(address.c_str(), nullptr, 16);
  const int x = at[0].get<int>(), y = at[1].get<int>();
  info.client = {x, y, x + size[0].get<int>(), y + size[1].get<int>()};
  info.frame = {info.client.Left - borderSize, info.client.Top - borderSize, info.client.Right + borderSize,
                info.client.Bottom + borderSize};
  info.title = client.value("title", "");
  return info;
}

json Parse(std::string_view text) {
  json parsed = json::parse(text, nullptr, /*allow_exceptions=*/false);
  // With exceptions turned off, bad input comes back as a discarded value, which is turned here
  // into the module's own error type.
  if (parsed.is_discarded()) throw EWaylandError("Hyprland's answer could not be read");
  return parsed;
}

}  // namespace

std::optional<TIpcWindowInfo> HyprlandWindow(std::string_view client, int borderSize) {
  return WindowOf(Parse(client), borderSize);
}

std::string HyprlandIpc::Ask(std::string_view request) {
  UnixSocket socket(socketPath_);
  socket.Write(request);
  return socket.ReadAll();
}

int HyprlandIpc::BorderSize() {
  const json option = Parse(Ask("j/getoption general:border_size"));
  // Any answer that is not an object gives border 0, so the frame then equals the client area.
  return option.is_object() ? option.value("int", 0) : 0;
}

std::optional<TIpcWindowInfo> HyprlandIpc::FocusedWindow() {
  // An empty object, which means no focused window, has no address and so gives nullopt.
  return WindowOf(Parse(Ask("j/activewindow")), BorderSize());
}

std::optional<TIpcWindowInfo> HyprlandIpc::FindWindow(app::WindowHandle token) {
  const json clients = Parse(Ask("j/clients"));
  if (!clients.is_array()) return std::nullopt;
  // The border is asked for once for the whole list, not once per client.
  const int border = BorderSize();
  for (const json& client : clients) {
    std::optional<TIpcWindowInfo> info = WindowOf(client, border);
    // The first client whose address equals the token wins, and clients that WindowOf rejects are
    // skipped.
    if (info && info->token == token) return info;
  }
  return std::nullopt;
}

}  // namespace wayland
