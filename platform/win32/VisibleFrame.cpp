#include "platform/win32/VisibleFrame.h"

#include "platform/win32/SystemLibraries.h"

namespace win32 {
namespace {

// DWMWA_EXTENDED_FRAME_BOUNDS of dwmapi.h.
constexpr DWORD ExtendedFrameBounds = 9;
using DwmGetWindowAttributeFn = HRESULT(WINAPI*)(HWND, DWORD, PVOID, DWORD);

// dwmapi is looked up at run time: systems without a compositor have no such library.
DwmGetWindowAttributeFn DwmGetWindowAttributeEntry() {
  static const DwmGetWindowAttributeFn entry = [] {
    HMODULE dwm = LoadSystemLibrary(L"dwmapi.dll");
    return dwm == nullptr ? nullptr
                          : reinterpret_cast<DwmGetWindowAttributeFn>(
                                reinterpret_cast<void*>(GetProcAddress(dwm, "DwmGetWindowAttribute")));
  }();
  return entry;
}

}  // namespace

std::optional<RECT> VisibleFrame(HWND window) {
  const DwmGetWindowAttributeFn query = DwmGetWindowAttributeEntry();
  if (query == nullptr || window == GetDesktopWindow()) return std::nullopt;
  RECT frame{};
  if (FAILED(query(window, ExtendedFrameBounds, &frame, sizeof frame))) return std::nullopt;
  if (frame.right <= frame.left || frame.bottom <= frame.top) return std::nullopt;
  return frame;
}

RECT CaptureFrame(HWND window) {
  RECT rect{};
  ::GetWindowRect(window, &rect);
  const std::optional<RECT> frame = VisibleFrame(window);
  // Only ever narrowed: the copy reads from inside the window's own device context.
  if (frame && frame->left >= rect.left && frame->top >= rect.top && frame->right <= rect.right &&
      frame->bottom <= rect.bottom)
    rect = *frame;
  return rect;
}

}  // namespace win32
