#pragma once
// Full-width ASCII (U+FF01 to U+FF5E): a Japanese input method commits letters, digits and
// signs in these forms by default ("ｗ" for "w"). Where a character names a key, they are
// folded to the ASCII they stand for (U+0021 to U+007E) first.
#include <string>
#include <string_view>

namespace text {

inline constexpr char32_t FullWidthFirst = 0xFF01, FullWidthLast = 0xFF5E;
// The distance from a full-width form to its ASCII character.
inline constexpr char32_t FullWidthOffset = 0xFF01 - 0x21;

// The ASCII character a full-width form stands for; any other code point unchanged.
constexpr char32_t FoldFullWidth(char32_t c) {
  return c >= FullWidthFirst && c <= FullWidthLast ? c - FullWidthOffset : c;
}

// Every full-width form of UTF-8 text folded; other bytes, invalid ones included, unchanged.
std::string FoldFullWidth(std::string_view utf8);

}  // namespace text
