#pragma once
// The whole desktop on Windows: the virtual screen, the rectangle that holds every
// monitor. Its coordinates are the screen's: the primary monitor's top-left corner is
// 0,0, so a monitor to the left of it or above it gives a negative origin.
#include <functional>

#include <windows.h>

namespace win32 {

// From the four SM_*VIRTUALSCREEN metrics read through systemMetric (GetSystemMetrics,
// or a fake). A system that reports no virtual screen gives the primary monitor.
RECT VirtualScreenRect(const std::function<int(int)>& systemMetric);

// The same from GetSystemMetrics.
RECT VirtualScreenRect();

}  // namespace win32
