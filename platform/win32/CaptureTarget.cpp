#include "platform/win32/CaptureTarget.h"

#include "platform/win32/DwmAttribute.h"

namespace win32 {

HWND CaptureTarget(HWND window) {
  if (window == nullptr || IsIconic(window) || !IsWindowVisible(window)) return nullptr;
  // Without a compositor nothing is cloaked.
  DWORD cloaked = 0;
  if (DwmWindowAttribute(window, DwmCloaked, &cloaked, sizeof cloaked) && cloaked != 0) return nullptr;
  return window;
}

}  // namespace win32
