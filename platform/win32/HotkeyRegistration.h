#pragma once
// The hotkey's registration with the system. MOD_NOREPEAT (Windows 7 and later) makes a
// held combination one WM_HOTKEY, not one per keyboard auto-repeat.
#include <cstdint>
#include <optional>

#include <windows.h>

#include "app/ports/Desktop.h"

namespace win32 {

using RegisterHotKeyFn = BOOL(WINAPI*)(HWND, int, UINT, UINT);

// registerHotKey (::RegisterHotKey, or a fake) with the app's modifier flags and MOD_NOREPEAT.
bool RegisterWithoutRepeat(RegisterHotKeyFn registerHotKey, HWND window, int id, unsigned modifiers,
                           std::uint8_t virtualKey);

// What the hotkey field says of a key the system treats in its own way: F12 is refused
// (RegisterHotKey's documentation keeps it for debuggers), Print Screen is registered with
// a note (Windows 11 takes it for its own capture unless the user turns that off).
// nullopt for every other key.
std::optional<app::THotkeyOutcome> SystemKeyOutcome(std::uint8_t virtualKey);

}  // namespace win32
