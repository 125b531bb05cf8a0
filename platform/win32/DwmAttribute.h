#pragma once
// The desktop compositor's window attributes (DwmGetWindowAttribute). dwmapi is looked up
// at run time from the system folder: systems without a compositor have no such library.
#include <windows.h>

namespace win32 {

// DWMWA_* attributes of dwmapi.h.
inline constexpr DWORD DwmExtendedFrameBounds = 9;
inline constexpr DWORD DwmCloaked = 14;

// Fills value (size bytes) with the window's attribute. False when there is no compositor
// library or the compositor does not answer.
bool DwmWindowAttribute(HWND window, DWORD attribute, void* value, DWORD size);

}  // namespace win32
