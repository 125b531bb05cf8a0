#pragma once
// The ports carry window handles as integers; these turn them into HWNDs and back.
#include <cstdint>

// Before <windows.h>, whose MOD_ALT and friends are macros.
#include "app/ports/Desktop.h"

#include <windows.h>

namespace win32 {

inline HWND ToHwnd(app::WindowHandle window) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window)); }
inline app::WindowHandle ToHandle(HWND window) { return reinterpret_cast<std::uintptr_t>(window); }

}  // namespace win32
