// The BMP file form of TBitmap: writing every format, reading uncompressed files.
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "gfx/Bitmap.h"
#include "gfx/Bytes.h"
#include "gfx/Errors.h"
#include "gfx/SizeArithmetic.h"
#include "gfx/Stream.h"

namespace gfx {

namespace {

// Writes a TBitmap as a BMP file and reads one back. SaveToStream builds the file header, a
// 40-byte info header, then the 5-6-5 masks of pf16bit or the colour table of an indexed format,
// and sends the stored rows in one block, because storage already has the file's bottom-up,
// 4-byte-padded layout. LoadFromStream reads the headers through ReadInfoHeader, picks a pixel
// format from the bit count and masks, and checks the sizes against the bytes left in the stream
// before it allocates anything. It then reads the rows straight into a new image, unpacking
// unfamiliar bit-field masks through Channel. Every refusal goes through Refuse, which raises
// EInvalidGraphic with the invalid-bitmap text followed by the reason.
constexpr std::uint32_t BI_RGB = 0;
constexpr std::uint32_t BI_BITFIELDS = 3;
constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t InfoHeaderSize = 40;

// Why a file is refused, after Msg::InvalidBitmap.
namespace Why {
constexpr text::Text MaskNotContiguous{"bmp.maskNotContiguous"};
constexpr text::Text Truncated{"bmp.truncated"};
constexpr text::Text PlanesNotOne{"bmp.planesNotOne"};
constexpr text::Text HeaderSize{"bmp.headerSize"};
constexpr text::Text NotRegularFile{"bmp.notRegularFile"};
constexpr text::Text NotBMP{"bmp.notBMP"};
constexpr text::Text SizeNotPositive{"bmp.sizeNotPositive"};
constexpr text::Text BitCount{"bmp.bitCount"};
constexpr text::Text BitFieldsDepth{"bmp.bitFieldsDepth"};
constexpr text::Text Compressed{"bmp.compressed"};
constexpr text::Text ColorTableTooLong{"bmp.colorTableTooLong"};
constexpr text::Text TooLarge{"bmp.tooLarge"};
constexpr text::Text PixelOffset{"bmp.pixelOffset"};
}  // namespace Why

[[noreturn]] void Refuse(const text::Text& reason) {
  throw EInvalidGraphic(Msg::InvalidBitmap.Str() + ": " + reason.Str());
}

// A channel of a bit-field pixel: where it sits and how wide it is.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  int bits = 0;

  // Finds the lowest set bit and the run of ones above it, and refuses a mask with a gap. Example:
  // 0x7C00 gives shift 10, field 0x1F and 5 bits; 0x0500 gives field 0x5, and 0x5 & 0x6 = 4, so it
  // is refused. A zero mask leaves bits at 0, and Extract then always yields 0.
  static Channel FromMask(std::uint32_t mask) {
    Channel c;
    c.mask = mask;
    if (mask == 0) return c;
    c.shift = std::countr_zero(mask);
    const std::uint32_t field = mask >> c.shift;
    if ((field & (field + 1)) != 0) Refuse(Why::MaskNotContiguous);
    c.bits = std::popcount(field);
    return c;
  }
  std::uint8_t Extract(std::uint32_t pixel) const {
    if (bits == 0) return 0;
    const std::uint32_t v = (pixel & mask) >> shift;
    const std::uint32_t max = bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1);
    // Scales the field to 0..255 with rounding. A 5-bit value of 16 gives (16*255 + 15) / 31 =
    // 132, and 31 gives 255. The 64-bit product keeps a 32-bit field from overflowing.
    return static_cast<std::uint8_t>((static_cast<std::uint64_t>(v) * 255 + max / 2) / max);
  }
};

struct Header {
  std::uint32_t size = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;  // negative: rows stored top-down
  std::uint16_t bitCount = 0;
  std::uint32_t compression = BI_RGB;
  std::uint32_t colorsUsed = 0;
  std::array<std::uint32_t, 3> masks{};  // red, green, blue
  bool hasMasks = false;
};

void ReadExactly(TStream& stream, void* data, std::size_t count) {
  // Any short read, whether the data ended or the read failed, is reported as truncation.
  if (stream.Read(data, count) != count) Refuse(Why::Truncated);
}

Header ReadInfoHeader(TStream& stream) {
  // Large enough for the longest accepted header; the 4-byte size field is read first and decides
  // how many more bytes follow.
  std::uint8_t raw[124] = {};
  ReadExactly(stream, raw, 4);
  Header h;
  h.size = GetU32LE(raw);
  if (h.size == 12) {  // the old core header: 16-bit sizes, no compression
    ReadExactly(stream, raw + 4, 8);
    // The core header's sizes are unsigned 16-bit, so its height is never negative and its rows
    // are always bottom-up.
    h.width = GetU16LE(raw + 4);
    h.height = GetU16LE(raw + 6);
    if (GetU16LE(raw + 8) != 1) Refuse(Why::PlanesNotOne);
    h.bitCount = GetU16LE(raw + 10);
    return h;
  }
  if (h.size != 40 && h.size != 52 && h.size != 56 && h.size != 108 && h.size != 124)
    Refuse(Why::HeaderSize);
  ReadExactly(stream, raw + 4, h.size - 4);
  // Read as signed 32-bit, so a negative height keeps its sign and marks a top-down file.
  h.width = static_cast<std::int32_t>(GetU32LE(raw + 4));
  h.height = static_cast<std::int32_t>(GetU32LE(raw + 8));
  if (GetU16LE(raw + 12) != 1) Refuse(Why::PlanesNotOne);
  h.bitCount = GetU16LE(raw + 14);
  h.compression = GetU32LE(raw + 16);
  h.colorsUsed = GetU32LE(raw + 32);
  if (h.compression == BI_BITFIELDS) {
    // Headers of 52 bytes or more carry the three masks inside themselves; after a 40-byte header
    // they follow as 12 separate bytes.
    if (h.size >= 52) {
      h.masks = {GetU32LE(raw + 40), GetU32LE(raw + 44), GetU32LE(raw + 48)};
    } else {
      std::uint8_t m[12];
      ReadExactly(stream, m, sizeof m);
      h.masks = {GetU32LE(m), GetU32LE(m + 4), GetU32LE(m + 8)};
    }
    h.hasMasks = true;
  }
  return h;
}

bool MasksAre(const Header& h, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return h.masks[0] == r && h.masks[1] == g && h.masks[2] == b;
}

}  // namespace

void TBitmap::SaveToStream(TStream& stream) {
  if (Empty()) return;
  const TPixelFormat format = PixelFormat();
  const int bits = BitsPerPixel(format);
  const bool bitfields = format == pf16bit;
  // Four bytes per colour entry for an indexed format, 12 for the three masks of pf16bit, and none
  // otherwise.
  const std::size_t tableBytes = IsIndexed(format) ? ColorTable().size() * 4 : (bitfields ? 12 : 0);
  const std::size_t offset = FileHeaderSize + InfoHeaderSize + tableBytes;
  const std::size_t imageSize = ImageSize();

  std::vector<std::uint8_t> header(offset, 0);
  std::uint8_t* p = header.data();
  p[0] = 'B';
  p[1] = 'M';
  PutU32LE(p + 2, static_cast<std::uint32_t>(offset + imageSize));  // fits: see MaxPixelBytes
  PutU32LE(p + 10, static_cast<std::uint32_t>(offset));
  p += FileHeaderSize;
  PutU32LE(p + 0, InfoHeaderSize);
  PutU32LE(p + 4, static_cast<std::uint32_t>(Width()));
  // A positive height declares bottom-up rows, matching the order in which Bits() stores them.
  PutU32LE(p + 8, static_cast<std::uint32_t>(Height()));
  PutU16LE(p + 12, 1);
  PutU16LE(p + 14, static_cast<std::uint32_t>(bits));
  PutU32LE(p + 16, bitfields ? BI_BITFIELDS : BI_RGB);
  PutU32LE(p + 20, static_cast<std::uint32_t>(imageSize));
  if (IsIndexed(format)) PutU32LE(p + 32, static_cast<std::uint32_t>(ColorTable().size()));
  p += InfoHeaderSize;
  if (bitfields) {
    // pf16bit goes out as bit fields with the 5-6-5 masks, which the loader matches to restore
    // pf16bit. pf15bit needs no masks, because a plain 16-bit file reads back as pf15bit.
    PutU32LE(p, 0xF800);
    PutU32LE(p + 4, 0x07E0);
    PutU32LE(p + 8, 0x001F);
  }
  for (const TRGBQuad& q : ColorTable()) {
    if (!IsIndexed(format)) break;
    *p++ = q.Blue;
    *p++ = q.Green;
    *p++ = q.Red;
    *p++ = 0;
  }
  stream.WriteBuffer(header.data(), header.size());
  stream.WriteBuffer(static_cast<const TBitmap&>(*this).Bits(), imageSize);  // one block, no per-row copy
}

void TBitmap::LoadFromStream(TStream& stream) {
  // A folder, FIFO or device has no size to check against and may never end.
  if (const auto* file = dynamic_cast<const TFileStream*>(&stream); file && !file->IsRegularFile())
    Refuse(Why::NotRegularFile);
  // Offsets are measured from this position, so a BMP that starts partway into a stream still
  // works; pixelOffset counts from the 'B'.
  const std::int64_t start = stream.Position();
  const std::int64_t available = stream.Size() - start;

  std::uint8_t fileHeader[FileHeaderSize];
  ReadExactly(stream, fileHeader, sizeof fileHeader);
  if (fileHeader[0] != 'B' || fileHeader[1] != 'M') Refuse(Why::NotBMP);
  const std::uint32_t pixelOffset = GetU32LE(fileHeader + 10);

  const Header h = ReadInfoHeader(stream);
  // Width must be positive; height may be negative (top-down) but not zero.
  if (h.width <= 0 || h.height == 0) Refuse(Why::SizeNotPositive);
  const std::int64_t height = h.height < 0 ? -h.height : h.height;
  const bool topDown = h.height < 0;

  TPixelFormat format = pfCustom;
  switch (h.bitCount) {
    case 1: format = pf1bit; break;
    case 4: format = pf4bit; break;
    case 8: format = pf8bit; break;
    // A 16-bit file with no masks uses the 5-5-5 layout.
    case 16: format = pf15bit; break;
    case 24: format = pf24bit; break;
    case 32: format = pf32bit; break;
    default: Refuse(Why::BitCount);
  }
  if (h.compression == BI_BITFIELDS) {
    if (h.bitCount != 16 && h.bitCount != 32) Refuse(Why::BitFieldsDepth);
  } else if (h.compression != BI_RGB) {
    Refuse(Why::Compressed);
  }

  // Colour table of the indexed formats.
  std::vector<TRGBQuad> table;
  if (IsIndexed(format)) {
    const std::uint32_t maxEntries = 1u << h.bitCount;
    // A colorsUsed of 0 means the full table, for example 256 entries at 8 bits; a larger count
    // than that is refused.
    const std::uint32_t entries = h.colorsUsed == 0 ? maxEntries : h.colorsUsed;
    if (entries > maxEntries) Refuse(Why::ColorTableTooLong);
    // Core-header tables use 3-byte entries and info-header tables 4; the fourth byte is ignored
    // and stored as 0.
    const std::size_t entrySize = h.size == 12 ? 3 : 4;
    std::vector<std::uint8_t> raw(entries * entrySize);
    ReadExactly(stream, raw.data(), raw.size());
    for (std::uint32_t i = 0; i < entries; ++i) {
      const std::uint8_t* e = raw.data() + i * entrySize;
      table.push_back({e[0], e[1], e[2], 0});
    }
  }

  // Choose how the pixels are kept.
  bool convertFields = false;
  Channel red, green, blue;
  // Masks that match a stored format keep the raw rows. Any other masks are unpacked pixel by
  // pixel, 16-bit into pf24bit and 32-bit into pf32bit.
  if (h.hasMasks) {
    if (h.bitCount == 16 && MasksAre(h, 0xF800, 0x07E0, 0x001F)) {
      format = pf16bit;
    } else if (h.bitCount == 16 && MasksAre(h, 0x7C00, 0x03E0, 0x001F)) {
      format = pf15bit;
    } else if (h.bitCount == 32 && MasksAre(h, 0xFF0000, 0xFF00, 0xFF)) {
      format = pf32bit;
    } else {
      red = Channel::FromMask(h.masks[0]);
      green = Channel::FromMask(h.masks[1]);
      blue = Channel::FromMask(h.masks[2]);
      convertFields = true;
      format = h.bitCount == 16 ? pf24bit : pf32bit;
    }
  }

  // Both sizes must fit the int parameters of NewImage.
  if (h.width > 0x7FFFFFFF || height > 0x7FFFFFFF) Refuse(Why::TooLarge);
  // Padded file row: a width of 3 at 24 bits gives (72 + 31) / 32 = 3 words, which is 12 bytes.
  const std::int64_t fileStride = RowStride(h.width, h.bitCount);
  const std::optional<std::int64_t> pixelBytes = CheckedProduct(fileStride, height);
  // By now headersEnd includes any colour table or separate masks, so a pixel offset that points
  // into them is refused.
  const std::int64_t headersEnd = stream.Position() - start;
  if (pixelOffset < headersEnd) Refuse(Why::PixelOffset);
  // Refuse before allocating: a tiny file must not make us reserve gigabytes. A size past
  // the 64-bit range is longer than any file.
  if (!pixelBytes || *pixelBytes > available - static_cast<std::int64_t>(pixelOffset))
    Refuse(Why::Truncated);

  auto image = NewImage(static_cast<int>(h.width), static_cast<int>(height), format);
  if (IsIndexed(format)) image->colorTable = std::move(table);
  // Skips any gap between the end of the headers and the pixels.
  stream.SetPosition(start + pixelOffset);

  std::vector<std::uint8_t> row(static_cast<std::size_t>(fileStride));
  for (std::int64_t i = 0; i < height; ++i) {
    // Storage is bottom-up; a top-down file's first row is the top row.
    const std::int64_t storageRow = topDown ? height - 1 - i : i;
    std::uint8_t* dst = image->pixels.Data() + storageRow * image->stride;
    if (!convertFields) {
      // Without conversion, a padded file row has the same size and layout as a stored row of the
      // chosen format, so it is read in place.
      ReadExactly(stream, dst, static_cast<std::size_t>(fileStride));
      continue;
    }
    ReadExactly(stream, row.data(), row.size());
    for (std::int64_t x = 0; x < h.width; ++x) {
      const std::uint32_t pixel = h.bitCount == 16 ? GetU16LE(row.data() + 2 * x) : GetU32LE(row.data() + 4 * x);
      // Three output bytes per pixel for pf24bit and four for pf32bit, whose fourth byte stays
      // zero from NewImage.
      std::uint8_t* out = dst + x * (h.bitCount == 16 ? 3 : 4);
      out[0] = blue.Extract(pixel);
      out[1] = green.Extract(pixel);
      out[2] = red.Extract(pixel);
    }
  }
  AdoptImage(std::move(image));
}

}  // namespace gfx
