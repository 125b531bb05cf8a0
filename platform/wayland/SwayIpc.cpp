#include "platform/wayland/SwayIpc.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/wayland/WaylandConnection.h"

namespace wayland {

namespace {

using nlohmann::json;

constexpr char Magic[] = "i3-ipc";
constexpr std::size_t MagicBytes = sizeof Magic - 1;
constexpr std::uint32_t GetTreeType = 4;

gfx::TRect RectOf(const json& node, const char* key) {
  const auto found = node.find(key);
  if (found == node.end() || !found->is_object()) return {};
  const int x = found->value("x", 0), y = found->value("y", 0);
  return {x, y, x + found->value("width", 0), y + found->value("height", 0)};
}

bool IsWindow(const json& node) {
  const std::string type = node.value("type", "");
  return type == "con" || type == "floating_con";
}

// Depth first through tiled and floating children; parent is the node holding it.
struct TFound {
  const json* node = nullptr;
  const json* parent = nullptr;
};

TFound FindNode(const json& node, const json* parent, std::optional<app::WindowHandle> token) {
  if (IsWindow(node)) {
    if (token ? node.value("id", std::uint64_t{0}) == *token : node.value("focused", false)) return {&node, parent};
  }
  for (const char* children : {"nodes", "floating_nodes"}) {
    const auto list = node.find(children);
    if (list == node.end() || !list->is_array()) continue;
    for (const json& child : *list) {
      if (const TFound found = FindNode(child, &node, token); found.node != nullptr) return found;
    }
  }
  return {};
}

// sway's rect leaves out the title bars it draws above the window: deco_rect's height
// (zero where it draws none: no "normal" border, full screen), once above a window, but
// once per child above each child of a stacked container, all their title bars standing
// over each of them (a tabbed container's tabs are one row spanning it). They have
// rect's width, so the frame the user sees is rect grown upwards by them.
int TitleBarsHeight(const json& node, const json* parent) {
  const int height = RectOf(node, "deco_rect").Height();
  if (height <= 0 || parent == nullptr || node.value("type", "") == "floating_con") return std::max(height, 0);
  if (parent->value("layout", "") != "stacked") return height;
  const auto siblings = parent->find("nodes");
  return siblings != parent->end() && siblings->is_array() ? height * int(siblings->size()) : height;
}

}  // namespace

std::optional<TIpcWindowInfo> WindowInSwayTree(std::string_view tree, std::optional<app::WindowHandle> token) {
  const json root = json::parse(tree, nullptr, /*allow_exceptions=*/false);
  if (!root.is_object()) throw EWaylandError("sway's window tree could not be read");
  const auto [node, parent] = FindNode(root, nullptr, token);
  if (node == nullptr) return std::nullopt;
  TIpcWindowInfo info;
  info.token = node->value("id", std::uint64_t{0});
  const gfx::TRect rect = RectOf(*node, "rect"), inner = RectOf(*node, "window_rect");
  info.client = {rect.Left + inner.Left, rect.Top + inner.Top, rect.Left + inner.Right, rect.Top + inner.Bottom};
  info.frame = rect;
  info.frame.Top -= TitleBarsHeight(*node, parent);
  const auto name = node->find("name");
  if (name != node->end() && name->is_string()) info.title = name->get<std::string>();
  return info;
}

std::optional<TIpcWindowInfo> SwayIpc::FocusedWindow() { return WindowInSwayTree(GetTree(), std::nullopt); }

std::optional<TIpcWindowInfo> SwayIpc::FindWindow(app::WindowHandle token) { return WindowInSwayTree(GetTree(), token); }

// A message is the magic, the payload's length and the type, both in the machine's own
// byte order, then the payload; the answer has the same shape.
std::string SwayIpc::GetTree() {
  UnixSocket socket(socketPath_);
  std::string request(Magic, MagicBytes);
  const std::uint32_t header[2] = {0, GetTreeType};
  request.append(reinterpret_cast<const char*>(header), sizeof header);
  socket.Write(request);
  const std::string reply = socket.Read(MagicBytes + sizeof header);
  if (reply.compare(0, MagicBytes, Magic) != 0) throw EWaylandError("sway's socket " + socketPath_ + " did not answer as sway does");
  std::uint32_t replyHeader[2];
  std::memcpy(replyHeader, reply.data() + MagicBytes, sizeof replyHeader);
  return socket.Read(replyHeader[0]);
}

}  // namespace wayland
