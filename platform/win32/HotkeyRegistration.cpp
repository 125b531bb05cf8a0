/*
 * Registers hotkeys through a registration call passed in, adding MOD_NOREPEAT to the app's
 * modifier flags. It also says which keys get an outcome of their own: F12 is refused and Print
 * Screen is accepted with a note.
 */
#include "platform/win32/HotkeyRegistration.h"

#include "text/Catalogue.h"

namespace win32 {
namespace {

// winuser.h of Windows 7 and later.
constexpr UINT ModNoRepeat = 0x4000;

// The port's modifier flags go to RegisterHotKey unchanged.
static_assert(app::ModifierAlt == MOD_ALT && app::ModifierControl == MOD_CONTROL && app::ModifierShift == MOD_SHIFT &&
              app::ModifierWin == MOD_WIN);

constexpr text::Text F12ReservedText{"win32.f12Reserved"};
constexpr text::Text PrintScreenNoteText{"win32.printScreenNote"};

}  // namespace

bool RegisterWithoutRepeat(RegisterHotKeyFn registerHotKey, HWND window, int id, unsigned modifiers,
                           std::uint8_t virtualKey) {
  // RegisterHotKey returns a BOOL, so any nonzero value counts as success.
  return registerHotKey(window, id, modifiers | ModNoRepeat, virtualKey) != FALSE;
}

std::optional<app::THotkeyOutcome> SystemKeyOutcome(std::uint8_t virtualKey) {
  if (virtualKey == VK_F12) return app::THotkeyOutcome{/*refused=*/true, F12ReservedText.Str()};
  // Print Screen is not refused, so the caller still registers it and shows the note.
  if (virtualKey == VK_SNAPSHOT) return app::THotkeyOutcome{/*refused=*/false, PrintScreenNoteText.Str()};
  return std::nullopt;
}

}  // namespace win32
