#pragma once
// Under a Wayland session the program runs on XWayland, where only X11 windows are seen.
// At start it says so, in one line on stderr.
#include <optional>
#include <string>

namespace ui {

// The line to print for a session with these environment values (null when unset), or
// nullopt when the session is not a Wayland one.
std::optional<std::string> WaylandNotice(const char* waylandDisplay, const char* sessionType);

}  // namespace ui
