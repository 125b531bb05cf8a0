#include "platform/win32/HotkeyRegistration.h"

namespace win32 {
namespace {

// winuser.h of Windows 7 and later.
constexpr UINT ModNoRepeat = 0x4000;

}  // namespace

bool RegisterWithoutRepeat(RegisterHotKeyFn registerHotKey, HWND window, int id, unsigned modifiers,
                           std::uint8_t virtualKey) {
  return registerHotKey(window, id, modifiers | ModNoRepeat, virtualKey) != FALSE;
}

}  // namespace win32
