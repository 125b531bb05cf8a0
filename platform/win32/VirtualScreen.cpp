/*
 * Builds the virtual-screen rectangle from four system metrics. If the reported width or height is
 * not positive, it falls back to the primary monitor at 0,0.
 */
#include "platform/win32/VirtualScreen.h"

namespace win32 {

RECT VirtualScreenRect(const std::function<int(int)>& systemMetric) {
  const int left = systemMetric(SM_XVIRTUALSCREEN);
  const int top = systemMetric(SM_YVIRTUALSCREEN);
  const int width = systemMetric(SM_CXVIRTUALSCREEN);
  const int height = systemMetric(SM_CYVIRTUALSCREEN);
  if (width <= 0 || height <= 0) return {0, 0, systemMetric(SM_CXSCREEN), systemMetric(SM_CYSCREEN)};
  // For example, left -1920 with width 3840 gives right 1920.
  return {left, top, left + width, top + height};
}

RECT VirtualScreenRect() {
  return VirtualScreenRect([](int index) { return GetSystemMetrics(index); });
}

}  // namespace win32
