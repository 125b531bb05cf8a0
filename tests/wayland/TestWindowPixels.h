#pragma once
// The test window's picture, known to the tests that compare captures with it: four
// quadrants of different colours (so a swapped channel, a flipped row order or a shifted
// crop shows at once) with a one-pixel white border.
#include <cstdint>

namespace testwindow {

inline constexpr const char* Title = "テスト窓";
inline constexpr int DefaultWidth = 320;
inline constexpr int DefaultHeight = 200;

// 0xXXRRGGBB.
inline std::uint32_t PixelAt(int x, int y, int width, int height) {
  if (x == 0 || y == 0 || x == width - 1 || y == height - 1) return 0xFFFFFFFF;
  const bool right = x >= width / 2, bottom = y >= height / 2;
  if (!right && !bottom) return 0xFFC02010;  // red
  if (right && !bottom) return 0xFF20C010;   // green
  if (!right && bottom) return 0xFF1020C0;   // blue
  return 0xFFC0C020;                         // yellow
}

}  // namespace testwindow
