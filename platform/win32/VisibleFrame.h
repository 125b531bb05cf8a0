#pragma once
// The part of a top-level window the user sees. With the desktop compositor, GetWindowRect
// includes invisible resize borders; the compositor reports the visible frame itself.
#include <optional>

#include <windows.h>

namespace win32 {

// The visible frame in screen coordinates, or nullopt where the compositor does not
// answer (no compositor, an older system, the desktop window).
std::optional<RECT> VisibleFrame(HWND window);

// The rule of a window capture's rectangle: the window rectangle, narrowed to the visible
// frame when the compositor reports one inside it (never widened), and for a maximised
// window cut to the work area of its monitor. Windows 7 and 8.1 report a maximised
// window's frame as its window rectangle, which reaches past the monitor by the border
// width, into a neighbouring monitor or the taskbar; Windows 10 and 11 report the work
// area already.
RECT CaptureFrameOf(const RECT& windowRect, const std::optional<RECT>& visibleFrame,
                    const std::optional<RECT>& maximisedInWorkArea);

// CaptureFrameOf for a window as the system reports it now.
RECT CaptureFrame(HWND window);

}  // namespace win32
