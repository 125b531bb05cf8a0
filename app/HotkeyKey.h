#pragma once
// The key a hotkey field's text names.
#include <cstdint>
#include <optional>
#include <string_view>

#include "text/Catalogue.h"

namespace app {

// The hotkey field's tooltip when its character names no key.
inline constexpr text::Text HotkeyNoKeyText{"hotkey.noKey"};

// The virtual-key code of the field's first character (UTF-8) in ASCII upper case ("q"
// gives Q, "," 0x2C), W when the field is empty. A full-width form counts as the ASCII it
// stands for ("ｗ" gives W). Any other character outside ASCII names no key: nullopt,
// never the code of one of its bytes (Shift-JIS's first byte of "ｗ", 0x82, is F19).
std::optional<std::uint8_t> HotkeyVirtualKey(std::string_view utf8);

}  // namespace app
