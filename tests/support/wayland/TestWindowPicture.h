#pragma once
// The native Wayland test window's client area as it draws it at a given size (its
// pattern, see TestWindowPixels.h), as an RGB picture to compare captures with.
#include <cstdint>

#include "tests/support/Decoders.h"
#include "tests/support/wayland/TestWindowPixels.h"

namespace testwindow {

inline testsupport::RGBImage Picture(int width, int height) {
  testsupport::RGBImage image{width, height, 3, {}};
  image.pixels.reserve(std::size_t(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = PixelAt(x, y, width, height);
      image.pixels.insert(image.pixels.end(), {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)});
    }
  }
  return image;
}

}  // namespace testwindow
