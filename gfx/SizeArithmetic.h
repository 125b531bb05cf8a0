#pragma once
// Sizes taken from files are multiplied without wrapping: a product past the 64-bit range
// is reported, never computed.
#include <cstdint>
#include <limits>
#include <optional>

namespace gfx {

// a × b for non-negative a and b; nullopt when it does not fit in 64 signed bits.
constexpr std::optional<std::int64_t> CheckedProduct(std::int64_t a, std::int64_t b) {
  if (a < 0 || b < 0) return std::nullopt;
  if (a != 0 && b > std::numeric_limits<std::int64_t>::max() / a) return std::nullopt;
  return a * b;
}

}  // namespace gfx
