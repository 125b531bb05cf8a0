#pragma once
// The texts the colour reduction raises, byte for byte.
#include <string_view>

#include "gfx/GIFException.h"

namespace colorreduce {

using gfx::GIFException;

namespace Msg {
inline constexpr std::string_view UnsupportedPixelFormat = "Unsupported PixelFormat";
inline constexpr std::string_view InvalidImageDimensions = "Invalid image dimensions";
inline constexpr std::string_view ImageHasNoDIB = "Image has no DIB";
inline constexpr std::string_view DIBAllocationFailed = "Failed to allocate memory for GIF DIB";
}  // namespace Msg

}  // namespace colorreduce
