#pragma once
// The ports carry window handles as integers; these turn them into HWNDs and back.
#include <cstdint>

#include <windows.h>

#include "app/ports/Desktop.h"

namespace win32 {

inline HWND ToHwnd(app::WindowHandle window) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window)); }
inline app::WindowHandle ToHandle(HWND window) { return reinterpret_cast<std::uintptr_t>(window); }

}  // namespace win32
