/*
 * Converts one stored pixel row into the bytes of a PNG row, using the converter that
 * ChooseRowConverter picks from the storage format and the wanted output. Each converter has the
 * same signature. It reads the source row and a mask row, writes into dst, and visits the columns
 * c.Start, c.Start + c.Step and so on, c.Count times. Indexed rows are copied whole or repacked,
 * and are mapped through ctx.GrayTable only when grey output is wanted. BuildGrayTable makes that
 * table from the palette. True-colour rows are decoded into RGB by a Reader struct and written as
 * RGB or grey, with an optional alpha byte taken from the inverted mask.
 */
#include "png/RowConvert.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "gfx/Bytes.h"
#include "gfx/Gray.h"
#include "gfx/PixelRows.h"

namespace png {

namespace {

// ---- Indexed sources (1, 4, 8 bits): copied whole, or picked and packed again.

template <int Bits>
std::uint8_t SampleAt(const std::uint8_t* src, int x) {
  // At 8 bits each byte is one sample, so x indexes the byte directly.
  if constexpr (Bits == 8) {
    return src[x];
  } else {
    constexpr int PerByte = 8 / Bits;
    constexpr unsigned Mask = (1u << Bits) - 1;
    // Samples are packed from the high bits down. For Bits=4 and x=3, PerByte is 2 and shift is
    // 8-4-4=0, so the sample is the low nibble of src[1]. For Bits=1 and x=10, shift is 8-1-2=5
    // within src[1].
    const int shift = 8 - Bits - (x % PerByte) * Bits;
    return static_cast<std::uint8_t>((src[x / PerByte] >> shift) & Mask);
  }
}

// Writes the row's samples into dst; returns the number of bytes that hold them.
template <int Bits>
std::size_t CopyIndexRow(const std::uint8_t* src, std::uint8_t* dst, const TPassColumns& c,
                         const TRowConvertContext& ctx) {
  // Without Repack the whole source row is copied unchanged, ignoring c. The return value is then
  // ctx.SourceRowBytes rather than a count derived from c.Count.
  if (!ctx.Repack) {
    std::memcpy(dst, src, ctx.SourceRowBytes);
    return ctx.SourceRowBytes;
  }
  // The byte count comes from gfx::RowStride for c.Count samples of Bits bits. This is also the
  // range that the grey callers rewrite afterwards.
  const auto bytes = static_cast<std::size_t>(gfx::RowStride(c.Count, Bits, 8));
  if constexpr (Bits == 8) {
    for (int k = 0, x = c.Start; k < c.Count; ++k, x += c.Step) dst[k] = src[x];
  } else {
    // The packing loop only ORs bits in, so the destination bytes must start at zero.
    std::memset(dst, 0, bytes);
    constexpr int PerByte = 8 / Bits;
    for (int k = 0, x = c.Start; k < c.Count; ++k, x += c.Step)
      dst[k / PerByte] |= static_cast<std::uint8_t>(SampleAt<Bits>(src, x) << (8 - Bits - (k % PerByte) * Bits));
  }
  return bytes;
}

// Wraps CopyIndexRow in the common converter signature. The mask and the byte count are discarded,
// so indexed output never carries alpha.
template <int Bits>
void IndexRow(const std::uint8_t* src, const std::uint8_t*, std::uint8_t* dst, const TPassColumns& c,
              const TRowConvertContext& ctx) {
  CopyIndexRow<Bits>(src, dst, c, ctx);
}

// Turns 1-bit samples into grey bits. Whole bytes are inverted when table entry 0 is 255, which
// BuildGrayTable sets when palette entry 0 weighs more than entry 1.
void Gray1Row(const std::uint8_t* src, const std::uint8_t*, std::uint8_t* dst, const TPassColumns& c,
              const TRowConvertContext& ctx) {
  const std::size_t bytes = CopyIndexRow<1>(src, dst, c, ctx);
  if (ctx.GrayTable[0] == 255)
    for (std::size_t i = 0; i < bytes; ++i) dst[i] = static_cast<std::uint8_t>(~dst[i]);
}

// Both nibbles of every produced byte go through the table, keeping only the table's low four
// bits. For example, byte 0x3A becomes (table[3]&15)<<4 | (table[10]&15).
void Gray4Row(const std::uint8_t* src, const std::uint8_t*, std::uint8_t* dst, const TPassColumns& c,
              const TRowConvertContext& ctx) {
  const std::size_t bytes = CopyIndexRow<4>(src, dst, c, ctx);
  const std::uint8_t* table = ctx.GrayTable;
  for (std::size_t i = 0; i < bytes; ++i)
    dst[i] = static_cast<std::uint8_t>(((table[dst[i] >> 4] & 0x0F) << 4) | (table[dst[i] & 0x0F] & 0x0F));
}

// One grey byte per column, followed by 255 minus the mask byte of that column when Alpha is set.
template <bool Alpha>
void Gray8Row(const std::uint8_t* src, const std::uint8_t* mask, std::uint8_t* dst, const TPassColumns& c,
              const TRowConvertContext& ctx) {
  for (int k = 0, x = c.Start; k < c.Count; ++k, x += c.Step) {
    *dst++ = ctx.GrayTable[src[x]];
    if constexpr (Alpha) *dst++ = static_cast<std::uint8_t>(255 - mask[x]);
  }
}

// ---- True-colour sources: a pixel reader and an output writer, combined by a template.

struct RGB {
  std::uint8_t r, g, b;
};

// Decodes a little-endian 16-bit word: bits 10-14 become red, 5-9 green and 0-4 blue, each widened
// by gfx::Expand5.
struct Read15 {
  static RGB At(const std::uint8_t* src, int x) {
    const unsigned w = gfx::GetU16LE(src + 2 * x);
    return {gfx::Expand5((w >> 10) & 31), gfx::Expand5((w >> 5) & 31), gfx::Expand5(w & 31)};
  }
};
// Also a little-endian word, but red is in bits 11-15, green has six bits in 5-10 (widened by
// Expand6) and blue is in 0-4.
struct Read16 {
  static RGB At(const std::uint8_t* src, int x) {
    const unsigned w = gfx::GetU16LE(src + 2 * x);
    return {gfx::Expand5((w >> 11) & 31), gfx::Expand6((w >> 5) & 63), gfx::Expand5(w & 31)};
  }
};
// The pixel's bytes are stored blue, green, red, so they are read in reverse to build RGB.
struct Read24 {
  static RGB At(const std::uint8_t* src, int x) { return {src[3 * x + 2], src[3 * x + 1], src[3 * x]}; }
};
struct Read32 {  // the fourth byte is not used
  static RGB At(const std::uint8_t* src, int x) { return {src[4 * x + 2], src[4 * x + 1], src[4 * x]}; }
};

// The grey value comes entirely from gfx::GrayLevel applied to the decoded channels.
std::uint8_t GrayOf(const RGB& p) { return gfx::GrayLevel(p.r, p.g, p.b); }

// Reader, Gray and Alpha are fixed at compile time, so each combination gets its own loop without
// branches per pixel. Output is 1 or 3 bytes per pixel, plus 1 when Alpha is set.
template <class Reader, bool Gray, bool Alpha>
void TrueColourRow(const std::uint8_t* src, const std::uint8_t* mask, std::uint8_t* dst, const TPassColumns& c,
                   const TRowConvertContext&) {
  for (int k = 0, x = c.Start; k < c.Count; ++k, x += c.Step) {
    const RGB p = Reader::At(src, x);
    if constexpr (Gray) {
      *dst++ = GrayOf(p);
    } else {
      dst[0] = p.r;
      dst[1] = p.g;
      dst[2] = p.b;
      dst += 3;
    }
    if constexpr (Alpha) *dst++ = static_cast<std::uint8_t>(255 - mask[x]);
  }
}

// The capture road: blue, green, red to red, green, blue, every pixel.
void BGRToRGBRow(const std::uint8_t* src, const std::uint8_t* mask, std::uint8_t* dst, const TPassColumns& c,
                 const TRowConvertContext& ctx) {
  // Interlaced passes with a stride other than 1 take the general path. The linear byte walk below
  // assumes neighbouring pixels.
  if (c.Step != 1) {
    TrueColourRow<Read24, false, false>(src, mask, dst, c, ctx);
    return;
  }
  // Once the pointer moves to the first column, k counts both source and destination pixels in
  // steps of 3 bytes.
  src += 3 * static_cast<std::size_t>(c.Start);
  for (int k = 0; k < c.Count; ++k, src += 3, dst += 3) {
    dst[0] = src[2];
    dst[1] = src[1];
    dst[2] = src[0];
  }
}

#if defined(__x86_64__) || defined(__i386__)
// The same with one byte shuffle for four pixels at a time, where the processor has it.
__attribute__((target("ssse3"))) void BGRToRGBRowShuffled(const std::uint8_t* src, const std::uint8_t* mask,
                                                           std::uint8_t* dst, const TPassColumns& c,
                                                           const TRowConvertContext& ctx) {
  // Same fallback as BGRToRGBRow for columns that are not contiguous.
  if (c.Step != 1) {
    TrueColourRow<Read24, false, false>(src, mask, dst, c, ctx);
    return;
  }
  src += 3 * static_cast<std::size_t>(c.Start);
  const std::size_t n = 3 * static_cast<std::size_t>(c.Count);
  // The shuffle reverses the byte order within each of the first four 3-byte pixels. Bytes 12-15
  // pass through unchanged.
  const __m128i reverseEachPixel = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 12, 13, 14, 15);
  // Each step writes 16 bytes but advances only 12. The 4 bytes copied unswapped are rewritten by
  // the next step or by the tail loop. For example, with Count=6 (n=18), one vector step covers
  // bytes 0-15, then the tail converts pixels 4 and 5 at bytes 12-17.
  std::size_t i = 0;
  // 16 bytes read and written, 12 of them final; never past the row's own n bytes.
  for (; i + 16 <= n; i += 12) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_shuffle_epi8(v, reverseEachPixel));
  }
  // The remaining pixels that do not fill a 16-byte load are swapped one at a time.
  for (; i < n; i += 3) {
    dst[i] = src[i + 2];
    dst[i + 1] = src[i + 1];
    dst[i + 2] = src[i];
  }
}

// The processor check runs on each call, so the choice holds for the machine running the code.
TRowConverter FastestBGRToRGB() { return __builtin_cpu_supports("ssse3") ? BGRToRGBRowShuffled : BGRToRGBRow; }
#else
TRowConverter FastestBGRToRGB() { return BGRToRGBRow; }
#endif

// Maps GrayOut and AlphaOut onto the four TrueColourRow instantiations for one Reader.
template <class Reader>
TRowConverter TrueColourConverter(const TPNGFormat& f) {
  if (f.GrayOut) return f.AlphaOut ? TrueColourRow<Reader, true, true> : TrueColourRow<Reader, true, false>;
  return f.AlphaOut ? TrueColourRow<Reader, false, true> : TrueColourRow<Reader, false, false>;
}

}  // namespace

// Returns nullptr for storage values that no case handles. pf15bit and pfCustom share the 15-bit
// reader, and pf32bit and pfDevice share the 32-bit reader.
TRowConverter ChooseRowConverter(gfx::TPixelFormat storage, const TPNGFormat& f) {
  switch (storage) {
    case gfx::pf1bit: return f.GrayOut ? Gray1Row : IndexRow<1>;
    case gfx::pf4bit: return f.GrayOut ? Gray4Row : IndexRow<4>;
    // An 8-bit source without grey output is copied as indexes and ignores AlphaOut. Grey output
    // goes through the table, with or without alpha.
    case gfx::pf8bit:
      if (!f.GrayOut) return IndexRow<8>;
      return f.AlphaOut ? Gray8Row<true> : Gray8Row<false>;
    case gfx::pf15bit:
    case gfx::pfCustom: return TrueColourConverter<Read15>(f);
    case gfx::pf16bit: return TrueColourConverter<Read16>(f);
    // Only a plain 24-bit to RGB conversion gets the byte-swap fast path. Grey or alpha output
    // goes through the generic reader.
    case gfx::pf24bit:
      if (!f.GrayOut && !f.AlphaOut) return FastestBGRToRGB();
      return TrueColourConverter<Read24>(f);
    case gfx::pf32bit:
    case gfx::pfDevice: return TrueColourConverter<Read32>(f);
  }
  return nullptr;
}

// Maps each source value to the value written for grey output. Entries beyond what the palette or
// the bit depth covers stay 0.
std::array<std::uint8_t, 256> BuildGrayTable(std::span<const gfx::TPaletteEntry> palette, int sourceBits) {
  std::array<std::uint8_t, 256> table{};
  // With no palette, the table is the identity over the 2, 16 or 256 values the source can hold.
  if (palette.empty()) {  // identity for the values the source can hold
    const int count = sourceBits >= 8 ? 256 : 1 << sourceBits;
    for (int i = 0; i < count; ++i) table[i] = static_cast<std::uint8_t>(i);
    if (sourceBits == 1) table[0] = 0;
    return table;
  }
  // At most 256 palette entries are used. weight returns 0 past the end, so a one-entry palette
  // compares entry 0 against zero.
  const std::size_t count = palette.size() < 256 ? palette.size() : 256;
  auto weight = [&](std::size_t i) -> unsigned {
    if (i >= count) return 0;
    return gfx::GrayWeight(palette[i].Red, palette[i].Green, palette[i].Blue);
  };
  // For 1-bit sources only table[0] matters: 255 marks a palette whose entry 0 is brighter (by
  // weight/256) than entry 1, and Gray1Row then inverts the bits.
  if (sourceBits == 1) {
    table[0] = (weight(0) / 256 > weight(1) / 256) ? 255 : 0;
    return table;
  }
  // 4-bit sources divide the weight by 4096 instead of 256. Gray4Row keeps only the low four bits
  // of each entry.
  const unsigned divisor = sourceBits == 4 ? 4096 : 256;
  for (std::size_t i = 0; i < count; ++i) table[i] = static_cast<std::uint8_t>(weight(i) / divisor);
  return table;
}

}  // namespace png
