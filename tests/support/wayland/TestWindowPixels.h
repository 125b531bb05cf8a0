#pragma once
// The native Wayland test window as the tests know it: its default title and size, the
// lines it prints, and its pixels. Every pixel's colour follows from its place and the
// window's size, so a capture of the client area can be checked without asking the
// window: a one-pixel white border (a crop one pixel off shows), four quadrants whose
// red and blue stay apart (a channel swap shows), each with a gradient (a shifted,
// flipped or repeated row or column shows).
#include <cstdint>

namespace testwindow {

inline constexpr const char* Title = "テスト窓";
inline constexpr int DefaultWidth = 320;
inline constexpr int DefaultHeight = 200;

// Lines on standard output: the first picture is shown; the compositor gave the focus.
inline constexpr const char* MappedLine = "mapped";
inline constexpr const char* ActivatedLine = "activated";

// 0xXXRRGGBB.
inline std::uint32_t PixelAt(int x, int y, int width, int height) {
  if (x == 0 || y == 0 || x == width - 1 || y == height - 1) return 0xFFFFFFFF;
  const bool right = x >= width / 2, bottom = y >= height / 2;
  const std::uint32_t gx = (x * 7) & 0xFF, gy = (y * 5) & 0xFF;
  if (!right && !bottom) return 0xFFE00020 | gy << 8;  // red
  if (right && !bottom) return 0xFF0030D0 | gx << 16;  // blue
  if (!right && bottom) return 0xFF20C000 | gx;        // green
  return 0xFF000080 | gy << 16 | gx << 8;
}

}  // namespace testwindow
