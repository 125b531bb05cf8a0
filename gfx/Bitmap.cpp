/*
 * Keeps a picture as a shared Image (rows stored bottom-up with a stride, a pixel format and a
 * colour table) and converts it between formats. Copies share one Image: ScanLine, Bits,
 * SetColorTable and ConvertTo24InPlace call Unshare before writing, so another holder keeps its
 * pixels, while SetSize and SetPixelFormat build a new Image and swap the pointer. A format change
 * decodes each row to 24-bit blue, green, red and re-encodes it through RowEncoder, which maps
 * indexed formats to the nearest colour-table entry. Sizes and formats are checked in NewImage,
 * which every new Image goes through.
 */
#include "gfx/Bitmap.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "gfx/Bytes.h"
#include "gfx/Errors.h"
#include "gfx/Palette.h"
#include "gfx/PixelRows.h"
#include "gfx/SizeArithmetic.h"

namespace gfx {

namespace {

// Builds a colour-table entry from red, green, blue; the entry holds them blue first.
constexpr TRGBQuad Quad(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return {b, g, r, 0}; }

// Encoders from 24-bit blue, green, red to the other formats, one row at a time.
class RowEncoder {
 public:
  // Only the indexed formats read the table; the encoder holds a span of it, so the table must
  // outlive the encoder.
  RowEncoder(TPixelFormat format, std::span<const TRGBQuad> table) : format_(format), table_(table) {}

  void Encode(const std::uint8_t* bgr, std::uint8_t* dst, int width) {
    switch (format_) {
      case pf1bit:
        // Packed rows are built by OR, so the row's bytes are cleared first; the high bit holds
        // the leftmost pixel, e.g. x = 10 sets bit 7 - 2 = 5 of byte 1.
        std::memset(dst, 0, static_cast<std::size_t>(RowStride(width, 1, 8)));
        for (int x = 0; x < width; ++x)
          dst[x >> 3] |= static_cast<std::uint8_t>(Nearest(bgr + 3 * x) << (7 - (x & 7)));
        break;
      case pf4bit:
        std::memset(dst, 0, static_cast<std::size_t>(RowStride(width, 4, 8)));
        // Two pixels per byte, with the even column in the high nibble: x = 3 goes to the low
        // nibble of byte 1.
        for (int x = 0; x < width; ++x)
          dst[x >> 1] |= static_cast<std::uint8_t>(Nearest(bgr + 3 * x) << ((x & 1) ? 0 : 4));
        break;
      case pf8bit:
        for (int x = 0; x < width; ++x) dst[x] = Nearest(bgr + 3 * x);
        break;
      case pf15bit:
        // Five bits per channel with red in bits 10 to 14, stored little-endian: red 255, green 0,
        // blue 8 gives (31 << 10) | 1 = 0x7C01.
        for (int x = 0; x < width; ++x, bgr += 3)
          PutU16LE(dst + 2 * x, ((bgr[2] >> 3) << 10) | ((bgr[1] >> 3) << 5) | (bgr[0] >> 3));
        break;
      case pf16bit:
        // 5-6-5 layout: green keeps six bits and red moves up to bits 11 to 15.
        for (int x = 0; x < width; ++x, bgr += 3)
          PutU16LE(dst + 2 * x, ((bgr[2] >> 3) << 11) | ((bgr[1] >> 2) << 5) | (bgr[0] >> 3));
        break;
      case pf24bit:
        std::memcpy(dst, bgr, static_cast<std::size_t>(width) * 3);
        break;
      case pfDevice:
      case pf32bit:
        for (int x = 0; x < width; ++x, bgr += 3, dst += 4) {
          dst[0] = bgr[0];
          dst[1] = bgr[1];
          dst[2] = bgr[2];
          dst[3] = 0;
        }
        break;
      // No encoder is built for pfCustom, because SetPixelFormat and NewImage throw on it first.
      case pfCustom: break;
    }
  }

 private:
  // Searches at most the first 256 entries for the closest colour and remembers the answer per
  // 24-bit colour, so a picture with few distinct colours runs one search per colour.
  std::uint8_t Nearest(const std::uint8_t* bgr) {
    const std::uint32_t key = bgr[0] | (bgr[1] << 8) | (bgr[2] << 16);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    const auto best = static_cast<std::uint8_t>(
        NearestEntry(table_.first(std::min<std::size_t>(table_.size(), 256)), bgr[2], bgr[1], bgr[0]));
    cache_.emplace(key, best);
    return best;
  }

  TPixelFormat format_;
  std::span<const TRGBQuad> table_;
  std::unordered_map<std::uint32_t, std::uint8_t> cache_;
};

}  // namespace

// A new bitmap starts with an empty default Image rather than a null pointer.
TBitmap::TBitmap() : image_(std::make_shared<Image>()) {}
TBitmap::~TBitmap() = default;

// The tables a new image starts with: 2 entries for 1 bit, 16 for 4 bit, the halftone palette for
// 8 bit, and none for the direct-colour formats.
std::vector<TRGBQuad> TBitmap::DefaultColorTable(TPixelFormat format) {
  switch (format) {
    case pf1bit: return {Quad(0, 0, 0), Quad(255, 255, 255)};
    case pf4bit:
      return {Quad(0, 0, 0),       Quad(128, 0, 0),   Quad(0, 128, 0),   Quad(128, 128, 0),
              Quad(0, 0, 128),     Quad(128, 0, 128), Quad(0, 128, 128), Quad(192, 192, 192),
              Quad(128, 128, 128), Quad(255, 0, 0),   Quad(0, 255, 0),   Quad(255, 255, 0),
              Quad(0, 0, 255),     Quad(255, 0, 255), Quad(0, 255, 255), Quad(255, 255, 255)};
    case pf8bit: {
      std::vector<TRGBQuad> table;
      for (const TPaletteEntry& e : HalftoneEntries()) table.push_back(Quad(e.Red, e.Green, e.Blue));
      return table;
    }
    default: return {};
  }
}

// A negative size or pfCustom throws EInvalidGraphic; a stride above 0x7FFFFFFF, or a stride ×
// height that overflows or exceeds MaxPixelBytes, throws EOutOfResources. A zero width or height
// leaves the pixel buffer empty, which ScanLine and SetPixelFormat treat as having no pixels.
std::unique_ptr<TBitmap::Image> TBitmap::NewImage(int width, int height, TPixelFormat format) {
  if (width < 0 || height < 0) throw EInvalidGraphic(std::string(Msg::InvalidBitmapSize));
  if (format == pfCustom) throw EInvalidGraphic(std::string(Msg::InvalidPixelFormat));
  auto image = std::make_unique<Image>();
  image->width = width;
  image->height = height;
  image->format = format;
  image->stride = RowStride(width, BitsPerPixel(format));
  const std::optional<std::int64_t> bytes = CheckedProduct(image->stride, height);
  if (image->stride > 0x7FFFFFFF || !bytes || *bytes > MaxPixelBytes) throw EOutOfResources();
  if (width > 0 && height > 0) image->pixels = PixelBuffer::Zeroed(static_cast<std::size_t>(*bytes));
  image->colorTable = DefaultColorTable(format);
  return image;
}

void TBitmap::AdoptImage(std::unique_ptr<Image> image) {
  image_ = std::shared_ptr<Image>(std::move(image));
  Changed();
}

// Copy-on-write: while another TBitmap shares the Image, this one takes its own copy of the pixels
// and the colour table; a sole owner keeps its Image.
void TBitmap::Unshare() {
  if (image_.use_count() <= 1) return;
  auto copy = NewImage(image_->width, image_->height, image_->format);
  if (image_->pixels.Size() != 0) std::memcpy(copy->pixels.Data(), image_->pixels.Data(), image_->pixels.Size());
  copy->colorTable = image_->colorTable;
  image_ = std::shared_ptr<Image>(std::move(copy));
}

// Keeps the overlap of the old and new image, that is the top min(height) rows and the first
// min(stride) bytes of each row, and leaves new area zeroed. Row y from the top sits at storage
// row height - 1 - y, e.g. y = 0 of a 4-row image is storage row 3.
void TBitmap::SetSize(int width, int height) {
  if (width == image_->width && height == image_->height) return;
  auto resized = NewImage(width, height, image_->format);
  resized->colorTable = image_->colorTable;
  const int rows = std::min(height, image_->height);
  const auto bytes = static_cast<std::size_t>(std::min(resized->stride, image_->stride));
  for (int y = 0; y < rows; ++y) {  // y from the top; storage is bottom-up
    std::memcpy(resized->pixels.Data() + (height - 1 - y) * resized->stride,
                image_->pixels.Data() + (image_->height - 1 - y) * image_->stride, bytes);
  }
  image_ = std::shared_ptr<Image>(std::move(resized));
  Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
  if (format == image_->format) return;
  if (format == pfCustom) throw EInvalidGraphic(std::string(Msg::InvalidPixelFormat));
  const Image& old = *image_;
  const RowToBGR24 decode = ChooseRowToBGR24(old.format);

  // With no pixels to convert, only the format and its default colour table change.
  if (old.pixels.Size() == 0) {  // nothing to convert
    auto image = NewImage(old.width, old.height, format);
    image_ = std::shared_ptr<Image>(std::move(image));
    Changed();
    return;
  }

  // A sole owner going from 32 to 24 bits rewrites its own buffer instead of allocating a second
  // one.
  if (format == pf24bit && BitsPerPixel(old.format) == 32 && image_.use_count() == 1) {
    ConvertTo24InPlace(slBGRX);
    return;
  }

  auto converted = NewImage(old.width, old.height, format);
  if (format == pf24bit) {
    for (int row = 0; row < old.height; ++row)
      decode(old.pixels.Data() + row * old.stride, converted->pixels.Data() + row * converted->stride, old.width,
             old.colorTable);
  } else {
    // Other targets pass through one 24-bit scratch row and are encoded against the new image's
    // default table, so the old colour table is not carried over.
    std::vector<std::uint8_t> bgr(static_cast<std::size_t>(old.width) * 3);
    RowEncoder encode(format, converted->colorTable);
    for (int row = 0; row < old.height; ++row) {
      decode(old.pixels.Data() + row * old.stride, bgr.data(), old.width, old.colorTable);
      encode.Encode(bgr.data(), converted->pixels.Data() + row * converted->stride, old.width);
    }
  }
  image_ = std::shared_ptr<Image>(std::move(converted));
  Changed();
}

// 32 to 24 bits in the same memory: every row and pixel moves to a lower address.
void TBitmap::ConvertTo24InPlace(TSourceLayout layout) {
  // Only a 32-bit image read with a 4-byte source layout can be shrunk in place.
  if (BitsPerPixel(image_->format) != 32 || SourceBytesPerPixel(layout) != 4)
    throw EInvalidGraphicOperation(std::string(Msg::InvalidPixelFormat));
  Unshare();
  Image& img = *image_;
  const SourceRowToBGR24 decode = ChooseSourceRow(layout);
  const std::int64_t newStride = RowStride(img.width, 24);
  if (img.pixels.Size() != 0) {
    // Rows go upward from storage row 0, and the new start r × newStride is at or below the old
    // start, so no row is overwritten before it is read; each new row's padding is then zeroed.
    for (int row = 0; row < img.height; ++row) {
      std::uint8_t* src = img.pixels.Data() + row * img.stride;
      std::uint8_t* dst = img.pixels.Data() + row * newStride;
      decode(src, dst, img.width);
      std::memset(dst + 3 * static_cast<std::int64_t>(img.width), 0,
                  static_cast<std::size_t>(newStride - 3 * static_cast<std::int64_t>(img.width)));
    }
    // Keeps the first newStride × height bytes, which hold every rewritten row.
    img.pixels.Shrink(static_cast<std::size_t>(newStride * img.height));
  }
  img.stride = newStride;
  img.format = pf24bit;
  img.colorTable.clear();
  Changed();
}

// Counts rows from the top; a row outside 0 to height - 1, or an empty buffer, throws. This
// writable overload unshares first so writes stay in this bitmap, and the const one below skips
// that.
std::uint8_t* TBitmap::ScanLine(int y) {
  if (y < 0 || y >= image_->height || image_->pixels.Size() == 0)
    throw EInvalidGraphicOperation(std::string(Msg::ScanLineOutOfRange));
  Unshare();
  return image_->pixels.Data() + (image_->height - 1 - y) * image_->stride;
}

const std::uint8_t* TBitmap::ScanLine(int y) const {
  if (y < 0 || y >= image_->height || image_->pixels.Size() == 0)
    throw EInvalidGraphicOperation(std::string(Msg::ScanLineOutOfRange));
  return image_->pixels.Data() + (image_->height - 1 - y) * image_->stride;
}

std::uint8_t* TBitmap::Bits() {
  Unshare();
  return image_->pixels.Data();
}

// Does nothing for direct-colour formats and throws for more than 256 entries; otherwise it
// replaces the table and marks the palette as modified.
void TBitmap::SetColorTable(std::span<const TRGBQuad> table) {
  if (!IsIndexed(image_->format)) return;
  if (table.size() > 256) throw EInvalidGraphic(std::string(Msg::InvalidPalette));
  Unshare();
  image_->colorTable.assign(table.begin(), table.end());
  SetPaletteModified(true);
  Changed();
}

// Builds a new palette from the colour table on every call, or returns null when the table is
// empty.
HPALETTE TBitmap::Palette() const {
  if (image_->colorTable.empty()) return nullptr;
  std::vector<TPaletteEntry> entries;
  entries.reserve(image_->colorTable.size());
  for (const TRGBQuad& q : image_->colorTable) entries.push_back({q.Red, q.Green, q.Blue, 0});
  return CreatePalette(entries);
}

// A null palette gives an empty table, which SetColorTable applies only to indexed formats.
void TBitmap::SetPalette(HPALETTE palette) {
  std::vector<TRGBQuad> table;
  if (palette)
    for (const TPaletteEntry& e : palette->Entries()) table.push_back(Quad(e.Red, e.Green, e.Blue));
  SetColorTable(table);
}

// Null resets to an empty image. Another TBitmap hands over its shared Image, with no pixels
// copied until one side writes. Any other source goes to the base class.
void TBitmap::Assign(TPersistent* source) {
  if (source == nullptr) {
    image_ = std::make_shared<Image>();
    Changed();
    return;
  }
  if (auto* bitmap = dynamic_cast<TBitmap*>(source)) {
    if (bitmap == this) return;
    image_ = bitmap->image_;
    // Copy the flag without the base class's change notification; one Changed() below.
    TGraphic::SetTransparent(bitmap->Transparent());
    Changed();
    return;
  }
  TGraphic::Assign(source);
}

}  // namespace gfx
