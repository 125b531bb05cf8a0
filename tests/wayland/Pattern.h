#pragma once
// The test window's pixels: a colour for every place, so a capture's content can be
// checked from its position alone. Four quadrant colours (red and blue apart, so a
// channel swap shows) with a gradient in them, so a shifted or flipped copy shows too.
#include <cstdint>

namespace waylandtest {

struct Rgb {
  std::uint8_t r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline Rgb PatternPixel(int x, int y) {
  const bool left = x < 64, top = y < 48;  // the first tile differs from the rest
  const std::uint8_t gx = static_cast<std::uint8_t>(x * 7), gy = static_cast<std::uint8_t>(y * 5);
  if (top && left) return {0xE0, gy, 0x20};
  if (top) return {gx, 0x30, 0xD0};
  if (left) return {0x20, 0xC0, gx};
  return {gy, gx, 0x80};
}

}  // namespace waylandtest
