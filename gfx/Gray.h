#pragma once
// The one definition of a colour's gray: the weights 77, 150 and 29 add up to 256, so the
// weighted sum is the gray level times 256.
#include <cstdint>

namespace gfx {

constexpr unsigned GrayWeight(unsigned red, unsigned green, unsigned blue) { return 77 * red + 150 * green + 29 * blue; }

constexpr std::uint8_t GrayLevel(unsigned red, unsigned green, unsigned blue) {
  return static_cast<std::uint8_t>(GrayWeight(red, green, blue) >> 8);
}

}  // namespace gfx
