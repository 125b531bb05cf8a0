#pragma once
// The window's hotkey as a shortcut trigger the desktop understands: modifiers, then the
// key's keysym name, joined by "+" ("CTRL+SHIFT+Print").
#include <cstdint>
#include <string>

namespace portal {

// modifiers: the app::Modifier* flags of the registration; virtualKey: the Windows virtual-key code
// of the key byte. Empty for a code with no key (the desktop is then asked to choose).
std::string ShortcutTrigger(unsigned modifiers, std::uint8_t virtualKey);

}  // namespace portal
