#include "ui/qt/WaylandNotice.h"

#include <string_view>

namespace ui {

std::optional<std::string> WaylandNotice(const char* waylandDisplay, const char* sessionType) {
  const bool wayland = (waylandDisplay != nullptr && *waylandDisplay != '\0') ||
                       (sessionType != nullptr && std::string_view(sessionType) == "wayland");
  if (!wayland) return std::nullopt;
  return "vantora: Wayland session: works with X11 windows (through XWayland) only; the hotkey "
         "does not fire while a native Wayland window has the focus, and native Wayland windows "
         "are not captured (they show as black).";
}

}  // namespace ui
