#pragma once
// Which window a press may capture. A minimised window (the program's own, just after
// Start), a hidden one, or one the compositor cloaks (on another virtual desktop, a
// suspended app) is not on the screen: its picture would be a caption or nothing.
#include <windows.h>

namespace win32 {

// The window when it can be captured; nullptr for no window, a minimised (IsIconic),
// invisible (IsWindowVisible) or cloaked (DWMWA_CLOAKED) one.
HWND CaptureTarget(HWND window);

}  // namespace win32
