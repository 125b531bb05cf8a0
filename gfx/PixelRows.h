#pragma once
// Row converters to 24-bit blue, green, red, the encoders' rows: from every stored pixel
// format, and from every layout a desktop hands its screen pixels in. One small function
// per source layout, chosen once per picture.
#include <cstdint>
#include <span>

#include "gfx/PixelFormat.h"
#include "gfx/Types.h"

namespace gfx {

using RowToBGR24 = void (*)(const std::uint8_t* src, std::uint8_t* dst, int width,
                            std::span<const TRGBQuad> colorTable);

// Null for pfCustom.
RowToBGR24 ChooseRowToBGR24(TPixelFormat format);

// The layouts screen pixels come in from the desktops. The 32-bit ones are little-endian
// words. Alpha, where a picture has one, is laid over black on every road (X11, KWin,
// wlroots, the portal's PNG): a compositor's screenshot is opaque, and where it is not
// (a translucent window captured alone) over black is what premultiplied pixels already
// show, so the straight and the premultiplied form of one picture give the same bytes,
// and a clear pixel is black whatever colour it carries.
enum TSourceLayout {
  slBGRX,               // bytes blue, green, red, unused (word 0xXXRRGGBB)
  slRGBX,               // bytes red, green, blue, unused (word 0xXXBBGGRR)
  slPremultipliedARGB,  // word 0xAARRGGBB, colours already times alpha: over black as they stand
  slStraightARGB,       // word 0xAARRGGBB, straight alpha: each colour times alpha, rounded
  slRGB565,             // little-endian 16-bit word, red 5, green 6, blue 5 bits
  slRGB555,             // little-endian 16-bit word, unused 1, then 5 bits each
  slRGB565BigEndian,    // the same words, most significant byte first
  slRGB555BigEndian,
};

// Converts width pixels of the layout at src into 3 * width bytes at dst. The 4-byte
// layouts are safe in place (dst == src): every pixel moves to a lower or equal address.
using SourceRowToBGR24 = void (*)(const std::uint8_t* src, std::uint8_t* dst, int width);
SourceRowToBGR24 ChooseSourceRow(TSourceLayout layout);
int SourceBytesPerPixel(TSourceLayout layout);

// Any other true-colour layout: pixels of bytesPerPixel bytes (1 to 4) in the given byte
// order, each channel where its mask says, scaled to 8 bits with rounding.
struct TMaskedLayout {
  int bytesPerPixel = 4;
  bool lsbFirst = true;
  std::uint32_t redMask = 0, greenMask = 0, blueMask = 0;
};
void MaskedRowToBGR24(const TMaskedLayout& layout, const std::uint8_t* src, std::uint8_t* dst, int width);

// Channel expansion of 5- and 6-bit values to 8 bits.
constexpr std::uint8_t Expand5(unsigned c) { return static_cast<std::uint8_t>(c * 8 + c / 4); }
constexpr std::uint8_t Expand6(unsigned c) { return static_cast<std::uint8_t>(c * 4 + c / 16); }

}  // namespace gfx
