/*
 * Tells a Wayland session from its two environment values and, for one, returns the catalogue's
 * line.
 */
#include "ui/qt/WaylandNotice.h"

#include <string_view>

#include "text/Catalogue.h"

namespace ui {

std::optional<std::string> WaylandNotice(const char* waylandDisplay, const char* sessionType) {
  // A non-empty display value is enough on its own; otherwise the session type must be exactly
  // "wayland".
  const bool wayland = (waylandDisplay != nullptr && *waylandDisplay != '\0') ||
                       (sessionType != nullptr && std::string_view(sessionType) == "wayland");
  if (!wayland) return std::nullopt;
  return text::Text("wayland.x11Only").Str();
}

}  // namespace ui
