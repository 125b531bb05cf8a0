#pragma once
// The part of a top-level window the user sees. With the desktop compositor, GetWindowRect
// includes invisible resize borders; the compositor reports the visible frame itself.
#include <optional>

#include <windows.h>

namespace win32 {

// The visible frame in screen coordinates, or nullopt where the compositor does not
// answer (no compositor, an older system, the desktop window).
std::optional<RECT> VisibleFrame(HWND window);

// GetWindowRect narrowed to the visible frame when there is one.
RECT CaptureFrame(HWND window);

}  // namespace win32
