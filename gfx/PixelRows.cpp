/*
 * Converts pixel rows to 24-bit blue, green, red. A caller picks a converter once, through
 * ChooseRowToBGR24 for stored formats or ChooseSourceRow for screen layouts, and then calls it per
 * row. Indexed converters look each pixel up in the colour table passed in. The others ignore that
 * table and unpack the pixel bits directly. MaskedRowToBGR24 handles any other true-colour layout
 * by reading each pixel through its masks.
 */
#include "gfx/PixelRows.h"

#include <bit>
#include <cstring>

#include "gfx/Bytes.h"

namespace gfx {

namespace {

inline void PutFromTable(std::uint8_t* dst, unsigned index, std::span<const TRGBQuad> table) {
  // An index past the end of a short colour table writes black instead of reading beyond the
  // table.
  if (index < table.size()) {
    dst[0] = table[index].Blue;
    dst[1] = table[index].Green;
    dst[2] = table[index].Red;
  } else {
    dst[0] = dst[1] = dst[2] = 0;
  }
}

void Row1(const std::uint8_t* src, std::uint8_t* dst, int width, std::span<const TRGBQuad> table) {
  // Pixels are packed most significant bit first. For example, x = 10 reads byte 1, shifted right
  // by 7 - 2 = 5.
  for (int x = 0; x < width; ++x, dst += 3) PutFromTable(dst, (src[x >> 3] >> (7 - (x & 7))) & 1, table);
}

void Row4(const std::uint8_t* src, std::uint8_t* dst, int width, std::span<const TRGBQuad> table) {
  for (int x = 0; x < width; ++x, dst += 3) {
    const std::uint8_t byte = src[x >> 1];
    // The high nibble holds the even pixel, so x = 3 takes the low nibble of byte 1.
    PutFromTable(dst, (x & 1) ? (byte & 0x0F) : (byte >> 4), table);
  }
}

void Row8(const std::uint8_t* src, std::uint8_t* dst, int width, std::span<const TRGBQuad> table) {
  for (int x = 0; x < width; ++x, dst += 3) PutFromTable(dst, src[x], table);
}

// Each source layout: a pixel's three bytes read before they are written, so a row
// converts in place.
template <int Blue, int Red>
void FourBytes(const std::uint8_t* src, std::uint8_t* dst, int width) {
  for (int x = 0; x < width; ++x, src += 4, dst += 3) {
    // All three bytes are read before any is written. In place, pixel x writes bytes 3x to 3x+2,
    // which for x up to 2 overlap its own source bytes 4x to 4x+3.
    const std::uint8_t b = src[Blue], g = src[1], r = src[Red];
    dst[0] = b;
    dst[1] = g;
    dst[2] = r;
  }
}

// Blue, green, red, unused: four pixels a step, read as two 64-bit words and written as
// one 64-bit and one 32-bit word (read before written, so it runs in place as well), the
// rest pixel by pixel. Screens hand this layout, and a whole screen goes through it.
void BGRXToBGR(const std::uint8_t* src, std::uint8_t* dst, int width) {
  int x = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; x + 4 <= width; x += 4, src += 16, dst += 12) {
      std::uint64_t low, high;
      std::memcpy(&low, src, 8);
      std::memcpy(&high, src + 8, 8);
      // Each 64-bit word holds two pixels. Masking keeps the first pixel's three bytes, and
      // shifting down by 8 drops its unused byte, so the second pixel lands in bits 24 to 47.
      const std::uint64_t first = (low & 0xFFFFFF) | ((low >> 8) & 0xFFFFFF000000);
      const std::uint64_t second = (high & 0xFFFFFF) | ((high >> 8) & 0xFFFFFF000000);
      // The third pixel's first two bytes fill bits 48 to 63. Its last byte and the fourth pixel
      // go out as the 32-bit rest, giving 12 bytes for four pixels.
      const std::uint64_t out = first | (second << 48);
      const auto rest = static_cast<std::uint32_t>(second >> 16);
      std::memcpy(dst, &out, 8);
      std::memcpy(dst + 8, &rest, 4);
    }
  }
  // Handles the tail of fewer than four pixels, or the whole row on a big-endian machine, pixel by
  // pixel. src and dst have already been advanced past the fast part.
  FourBytes<0, 2>(src, dst, width - x);
}

std::uint8_t OverBlack(std::uint8_t channel, std::uint8_t alpha) {
  // Rounds channel times alpha over 255. For example, channel 200 at alpha 128 gives (25600 + 127)
  // / 255 = 100.
  return static_cast<std::uint8_t>((channel * alpha + 127) / 255);
}

void StraightARGB(const std::uint8_t* src, std::uint8_t* dst, int width) {
  for (int x = 0; x < width; ++x, src += 4, dst += 3) {
    const std::uint8_t a = src[3], b = src[0], g = src[1], r = src[2];
    dst[0] = OverBlack(b, a);
    dst[1] = OverBlack(g, a);
    dst[2] = OverBlack(r, a);
  }
}

template <bool BigEndian>
unsigned Word16(const std::uint8_t* p) {
  return BigEndian ? GetU16BE(p) : GetU16LE(p);
}

template <bool BigEndian>
void RGB565(const std::uint8_t* src, std::uint8_t* dst, int width) {
  for (int x = 0; x < width; ++x, src += 2, dst += 3) {
    const unsigned v = Word16<BigEndian>(src);
    // Blue sits in the low 5 bits, green in the 6 above it and red in the top 5. A word of 0xFFFF
    // gives Expand5(31) = 248 + 7 = 255 and Expand6(63) = 252 + 3 = 255.
    dst[0] = Expand5(v & 0x1F);
    dst[1] = Expand6((v >> 5) & 0x3F);
    dst[2] = Expand5((v >> 11) & 0x1F);
  }
}

template <bool BigEndian>
void RGB555(const std::uint8_t* src, std::uint8_t* dst, int width) {
  for (int x = 0; x < width; ++x, src += 2, dst += 3) {
    const unsigned v = Word16<BigEndian>(src);
    dst[0] = Expand5(v & 0x1F);
    dst[1] = Expand5((v >> 5) & 0x1F);
    // Bit 15 of the word is never read.
    dst[2] = Expand5((v >> 10) & 0x1F);
  }
}

// The stored formats whose rows are source layouts.
template <SourceRowToBGR24 Convert>
void Stored(const std::uint8_t* src, std::uint8_t* dst, int width, std::span<const TRGBQuad>) {
  Convert(src, dst, width);
}

void Row24(const std::uint8_t* src, std::uint8_t* dst, int width, std::span<const TRGBQuad>) {
  // memmove is used because it allows src and dst to overlap.
  std::memmove(dst, src, static_cast<std::size_t>(width) * 3);
}

std::uint32_t ReadPixel(const std::uint8_t* p, int bytes, bool lsbFirst) {
  std::uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) {
    // With lsbFirst, byte 0 is the least significant; otherwise the last byte is.
    const std::uint32_t byte = lsbFirst ? p[i] : p[bytes - 1 - i];
    value |= byte << (8 * i);
  }
  return value;
}

// A channel of any width scaled to 0..255.
std::uint8_t Channel(std::uint32_t pixel, std::uint32_t mask) {
  // A zero mask means the channel is absent. It yields 0 and also avoids the shift of 32 that
  // countr_zero(0) would give.
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const std::uint32_t max = mask >> shift;
  const std::uint32_t value = (pixel & mask) >> shift;
  // For example, mask 0x7C00 gives shift 10 and max 31, so value 16 becomes (4080 + 15) / 31 =
  // 132. The 64-bit product keeps value times 255 from wrapping for 32-bit masks.
  return static_cast<std::uint8_t>((std::uint64_t{value} * 255 + max / 2) / max);
}

}  // namespace

SourceRowToBGR24 ChooseSourceRow(TSourceLayout layout) {
  switch (layout) {
    case slBGRX: return BGRXToBGR;
    case slRGBX: return FourBytes<2, 0>;
    // Premultiplied colours already show the picture over black, so the alpha byte is simply
    // dropped, like the unused byte of slBGRX.
    case slPremultipliedARGB: return BGRXToBGR;
    case slStraightARGB: return StraightARGB;
    case slRGB565: return RGB565<false>;
    case slRGB555: return RGB555<false>;
    case slRGB565BigEndian: return RGB565<true>;
    case slRGB555BigEndian: return RGB555<true>;
  }
  // Reached only for a value outside the enumerators.
  return nullptr;
}

int SourceBytesPerPixel(TSourceLayout layout) {
  switch (layout) {
    case slBGRX:
    case slRGBX:
    case slPremultipliedARGB:
    case slStraightARGB: return 4;
    case slRGB565:
    case slRGB555:
    case slRGB565BigEndian:
    case slRGB555BigEndian: return 2;
  }
  // A value outside the enumerators reports 0 bytes.
  return 0;
}

void MaskedRowToBGR24(const TMaskedLayout& layout, const std::uint8_t* src, std::uint8_t* dst, int width) {
  // src steps by the layout's pixel size while dst steps by 3.
  for (int x = 0; x < width; ++x, src += layout.bytesPerPixel, dst += 3) {
    const std::uint32_t pixel = ReadPixel(src, layout.bytesPerPixel, layout.lsbFirst);
    dst[0] = Channel(pixel, layout.blueMask);
    dst[1] = Channel(pixel, layout.greenMask);
    dst[2] = Channel(pixel, layout.redMask);
  }
}

RowToBGR24 ChooseRowToBGR24(TPixelFormat format) {
  switch (format) {
    case pf1bit: return Row1;
    case pf4bit: return Row4;
    case pf8bit: return Row8;
    case pf15bit: return Stored<RGB555<false>>;
    case pf16bit: return Stored<RGB565<false>>;
    case pf24bit: return Row24;
    case pfDevice:
    // pfDevice rows are converted as 32-bit blue, green, red, unused.
    case pf32bit: return Stored<BGRXToBGR>;
    // pfCustom has no fixed layout, so callers must handle the null converter.
    case pfCustom: return nullptr;
  }
  return nullptr;
}

}  // namespace gfx
