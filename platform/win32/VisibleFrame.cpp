#include "platform/win32/VisibleFrame.h"

#include "platform/win32/DwmAttribute.h"

namespace win32 {
namespace {

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// The work area of the window's monitor when the window is maximised.
std::optional<RECT> MaximisedInWorkArea(HWND window) {
  if (!IsZoomed(window)) return std::nullopt;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) return std::nullopt;
  return monitor.rcWork;
}

}  // namespace

std::optional<RECT> VisibleFrame(HWND window) {
  if (window == GetDesktopWindow()) return std::nullopt;
  RECT frame{};
  if (!DwmWindowAttribute(window, DwmExtendedFrameBounds, &frame, sizeof frame)) return std::nullopt;
  if (frame.right <= frame.left || frame.bottom <= frame.top) return std::nullopt;
  return frame;
}

RECT CaptureFrameOf(const RECT& windowRect, const std::optional<RECT>& visibleFrame,
                    const std::optional<RECT>& maximisedInWorkArea) {
  // Only ever narrowed: a frame outside the window rectangle is not the window's.
  RECT rect = visibleFrame && Inside(*visibleFrame, windowRect) ? *visibleFrame : windowRect;
  RECT cut{};
  // A work area the window does not reach leaves the rectangle as it is.
  if (maximisedInWorkArea && IntersectRect(&cut, &rect, &*maximisedInWorkArea)) rect = cut;
  return rect;
}

RECT CaptureFrame(HWND window) {
  RECT rect{};
  ::GetWindowRect(window, &rect);
  return CaptureFrameOf(rect, VisibleFrame(window), MaximisedInWorkArea(window));
}

}  // namespace win32
