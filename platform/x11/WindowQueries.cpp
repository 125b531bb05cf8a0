/*
 * Answers questions about X windows through blocking xcb round trips, and turns any failed reply,
 * such as one for a window that is gone, into none, false or an empty result. GetProperty and
 * HasProperty underlie the property-based queries. TopLevelOf and FrameRect climb the window tree
 * with tree queries, each capped at 64 levels. ActiveTopLevel combines the EWMH active-window
 * property, the input focus and IsCapturable, and the root and the screen size are read once at
 * construction.
 */
#include "platform/x11/WindowQueries.h"

#include <unistd.h>

#include <cstring>
#include <vector>

#include "platform/x11/CompoundText.h"

namespace x11 {

namespace {

// Enough for any title a user reads; the caller cuts to its own limit.
constexpr std::uint32_t MaxPropertyWords = 64 * 1024;

// Reads the index-th 32-bit item in host byte order, which is how the server sends format-32 data.
// Too few bytes give 0, which callers take as no window or no value. Example: with 8 bytes, index
// 1 reads bytes 4 to 7 and index 2 gives 0.
std::uint32_t Card32At(const std::string& bytes, std::size_t index) {
  std::uint32_t value = 0;
  if (bytes.size() >= (index + 1) * 4) std::memcpy(&value, bytes.data() + index * 4, 4);
  return value;
}

}  // namespace

WindowQueries::WindowQueries(xcb_connection_t* connection, const xcb_screen_t* screen)
    : connection_(connection),
      root_(screen->root),
      screenWidth_(screen->width_in_pixels),
      screenHeight_(screen->height_in_pixels),
      atom_(connection) {}

// Asks for up to MaxPropertyWords 32-bit units without deleting the property, so longer values
// come back cut. The result is none when the property atom is none, the reply fails, the property
// is absent (type none), or a specific type was asked for and the stored one differs. With
// XCB_ATOM_ANY the stored type is reported so callers can pick a decoder.
std::optional<WindowQueries::Property> WindowQueries::GetProperty(xcb_window_t window, xcb_atom_t property,
                                                                  xcb_atom_t type) {
  if (property == XCB_ATOM_NONE) return std::nullopt;
  Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection_, xcb_get_property(connection_, 0, window, property, type, 0, MaxPropertyWords), nullptr));
  if (!reply || reply->type == XCB_ATOM_NONE) return std::nullopt;
  if (type != XCB_ATOM_ANY && reply->type != type) return std::nullopt;
  const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply.get()));
  Property result;
  result.type = reply->type;
  result.bytes.assign(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
  return result;
}

bool WindowQueries::HasProperty(xcb_window_t window, xcb_atom_t property) {
  Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection_, xcb_get_property(connection_, 0, window, property, XCB_ATOM_ANY, 0, 0), nullptr));
  return reply && reply->type != XCB_ATOM_NONE;
}

// The client window that holds the focus window: the nearest ancestor with WM_STATE
// (the window manager puts it on every managed client), else the child of the root.
xcb_window_t WindowQueries::TopLevelOf(xcb_window_t window) {
  const xcb_atom_t wmState = atom_("WM_STATE");
  xcb_window_t current = window;
  // The walk stops at 64 levels, at none or at the root; starting at the root, reaching the limit
  // or a failed tree query all give none.
  for (int depth = 0; depth < 64 && current != XCB_WINDOW_NONE && current != root_; ++depth) {
    if (HasProperty(current, wmState)) return current;
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, current), nullptr));
    if (!tree) return XCB_WINDOW_NONE;
    if (tree->parent == root_) return current;
    current = tree->parent;
  }
  return XCB_WINDOW_NONE;
}

bool WindowQueries::IsViewable(xcb_window_t window) {
  Reply<xcb_get_window_attributes_reply_t> attributes(
      xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr));
  return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

bool WindowQueries::IsCapturable(xcb_window_t window) {
  if (window == XCB_WINDOW_NONE || !IsViewable(window)) return false;
  Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
  if (!geometry) return false;
  // Only windows of at most 1x1 get the position check; larger viewable windows pass wherever they
  // are. Example: a 1x1 window at -10,-10 spans -10,-10 to -9,-9 and is rejected.
  if (geometry->width <= 1 && geometry->height <= 1) {
    const gfx::TRect r = ClientRect(window).value_or(gfx::TRect{});
    const bool onScreen = r.Right > 0 && r.Bottom > 0 && r.Left < screenWidth_ && r.Top < screenHeight_;
    if (!onScreen) return false;
  }
  return true;
}

xcb_window_t WindowQueries::ActiveTopLevel() {
  xcb_window_t window = XCB_WINDOW_NONE;
  // The property's window is used as it is, without a walk to its top level; an absent property or
  // a value of 0 falls through to the input focus.
  if (auto active = GetProperty(root_, atom_("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW))
    window = Card32At(active->bytes, 0);
  if (window == XCB_WINDOW_NONE) {
    Reply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    // 0 is None and 1 is PointerRoot: no window has the focus.
    if (focus && focus->focus > 1 && focus->focus != root_) window = TopLevelOf(focus->focus);
  }
  return IsCapturable(window) ? window : xcb_window_t{XCB_WINDOW_NONE};
}

bool WindowQueries::IsOwnWindow(xcb_window_t window) {
  auto pid = GetProperty(window, atom_("_NET_WM_PID"), XCB_ATOM_CARDINAL);
  return pid && pid->bytes.size() >= 4 && Card32At(pid->bytes, 0) == static_cast<std::uint32_t>(getpid());
}

// Width and height exclude the border, and the origin is the window's 0,0 translated into root
// coordinates, so any nesting in a frame is accounted for. Example: a 200x100 window at 10,20 on
// the root gives 10,20,210,120.
std::optional<gfx::TRect> WindowQueries::ClientRect(xcb_window_t window) {
  Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
  if (!geometry) return std::nullopt;
  if (window == root_) return gfx::TRect{0, 0, geometry->width, geometry->height};
  Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
      connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr));
  if (!origin) return std::nullopt;
  return gfx::TRect{origin->dst_x, origin->dst_y, origin->dst_x + geometry->width, origin->dst_y + geometry->height};
}

std::optional<gfx::TRect> WindowQueries::FrameRect(xcb_window_t window) {
  const std::optional<gfx::TRect> found = ClientRect(window);
  if (!found || window == root_) return found;
  gfx::TRect client = *found;
  // Each extent pushes one edge outward: client 100,50,500,350 with extents 2,2,30,2 becomes
  // 98,20,502,352. Fewer than 16 bytes count as no extents.
  if (auto extents = GetProperty(window, atom_("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
      extents && extents->bytes.size() >= 16) {
    // left, right, top, bottom
    client.Left -= static_cast<std::int32_t>(Card32At(extents->bytes, 0));
    client.Right += static_cast<std::int32_t>(Card32At(extents->bytes, 1));
    client.Top -= static_cast<std::int32_t>(Card32At(extents->bytes, 2));
    client.Bottom += static_cast<std::int32_t>(Card32At(extents->bytes, 3));
    return client;
  }
  // No extents announced: the ancestor that is a child of the root is the frame.
  xcb_window_t current = window;
  // Leaves current on the ancestor whose parent is the root, which is the window itself when it is
  // a child of the root; a failed tree query returns the client rectangle.
  for (int depth = 0; depth < 64; ++depth) {
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, current), nullptr));
    if (!tree) return client;
    if (tree->parent == root_) break;
    current = tree->parent;
  }
  Reply<xcb_get_geometry_reply_t> frame(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, current), nullptr));
  if (!frame) return client;
  const int border = frame->border_width;
  // Geometry x and y are the border's outer corner relative to the root, while width and height
  // exclude the border, so twice the border is added: 420x350 at 90,10 with border 1 gives
  // 90,10,512,372.
  return gfx::TRect{frame->x, frame->y, frame->x + frame->width + 2 * border, frame->y + frame->height + 2 * border};
}

std::string WindowQueries::Title(xcb_window_t window) {
  std::string title;
  if (auto netName = GetProperty(window, atom_("_NET_WM_NAME"), atom_("UTF8_STRING")); netName && !netName->bytes.empty()) {
    title = netName->bytes;
  } else if (auto name = GetProperty(window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY)) {
    // An empty _NET_WM_NAME, or one of another type, falls through to here; STRING is Latin-1, and
    // if neither property can be read the title stays empty.
    if (name->type == XCB_ATOM_STRING)
      title = Latin1ToUtf8(name->bytes);
    else if (name->type == atom_("COMPOUND_TEXT"))
      title = CompoundTextToUtf8(name->bytes);
    else
      title = name->bytes;  // UTF8_STRING, or a type that is plain text
  }
  return title;
}

}  // namespace x11
