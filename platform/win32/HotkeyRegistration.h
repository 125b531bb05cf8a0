#pragma once
// The hotkey's registration with the system. MOD_NOREPEAT (Windows 7 and later) makes a
// held combination one WM_HOTKEY, not one per keyboard auto-repeat.
#include <cstdint>

#include <windows.h>

namespace win32 {

using RegisterHotKeyFn = BOOL(WINAPI*)(HWND, int, UINT, UINT);

// registerHotKey (::RegisterHotKey, or a fake) with the app's MOD_* flags and MOD_NOREPEAT.
bool RegisterWithoutRepeat(RegisterHotKeyFn registerHotKey, HWND window, int id, unsigned modifiers,
                           std::uint8_t virtualKey);

}  // namespace win32
