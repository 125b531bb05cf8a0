/*
 * Maps a hotkey field's text to a virtual-key code by folding full-width forms to ASCII and then
 * upper-casing the first byte.
 */
#include "app/HotkeyKey.h"

#include <string>

#include "text/FullWidth.h"

namespace app {

std::optional<std::uint8_t> HotkeyVirtualKey(std::string_view utf8) {
  if (utf8.empty()) return 'W';
  const std::string folded = text::FoldFullWidth(utf8);
  const auto first = static_cast<unsigned char>(folded.front());
  // A lead byte of 0x80 or above means the character is still outside ASCII after folding.
  if (first >= 0x80) return std::nullopt;
  return static_cast<std::uint8_t>(first >= 'a' && first <= 'z' ? first - 'a' + 'A' : first);
}

}  // namespace app
