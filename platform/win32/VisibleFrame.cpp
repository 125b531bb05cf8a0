#include "platform/win32/VisibleFrame.h"

#include "platform/win32/DwmAttribute.h"

namespace win32 {

std::optional<RECT> VisibleFrame(HWND window) {
  if (window == GetDesktopWindow()) return std::nullopt;
  RECT frame{};
  if (!DwmWindowAttribute(window, DwmExtendedFrameBounds, &frame, sizeof frame)) return std::nullopt;
  if (frame.right <= frame.left || frame.bottom <= frame.top) return std::nullopt;
  return frame;
}

RECT CaptureFrame(HWND window) {
  RECT rect{};
  ::GetWindowRect(window, &rect);
  const std::optional<RECT> frame = VisibleFrame(window);
  // Only ever narrowed: a frame outside GetWindowRect is not the window's.
  if (frame && frame->left >= rect.left && frame->top >= rect.top && frame->right <= rect.right &&
      frame->bottom <= rect.bottom)
    rect = *frame;
  return rect;
}

}  // namespace win32
