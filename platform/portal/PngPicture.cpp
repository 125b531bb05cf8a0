#include "platform/portal/PngPicture.h"

#include <png.h>

#include <cstdio>

#include "app/ports/ScreenReadError.h"

namespace portal {
namespace {

// The largest picture accepted, in pixels (a 16K by 16K desktop): a file that declares
// more is not a screenshot this program can hold.
constexpr std::uint64_t MaxPixels = 16384ull * 16384ull;

// libpng's simplified reader reports errors through the image, never by unwinding.
struct ImageReader {
  png_image image{};
  ImageReader() { image.version = PNG_IMAGE_VERSION; }
  ~ImageReader() { png_image_free(&image); }
};

}  // namespace

std::unique_ptr<gfx::TBitmap> ReadPngPicture(const std::string& path) {
  ImageReader reader;
  if (png_image_begin_read_from_file(&reader.image, path.c_str()) == 0 || reader.image.width == 0 ||
      reader.image.height == 0 ||
      static_cast<std::uint64_t>(reader.image.width) * reader.image.height > MaxPixels) {
    std::fprintf(stderr, "portal: cannot read %s: %s\n", path.c_str(), reader.image.message);
    throw app::EScreenReadError(app::ScreenReadFailedText);
  }
  // Decoded straight into the bitmap's rows (stored bottom row first: a negative stride),
  // with no buffer of its own to copy from. An opaque picture comes as the encoders take
  // it, 24 bits; one with alpha (straight, as PNG's is) comes as 32 bits and is laid over
  // black in the same memory, the rule every road follows (gfx/PixelRows.h).
  const bool alpha = (reader.image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  reader.image.format = alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
  auto bitmap = std::make_unique<gfx::TBitmap>();
  bitmap->SetPixelFormat(alpha ? gfx::pf32bit : gfx::pf24bit);
  bitmap->SetSize(static_cast<int>(reader.image.width), static_cast<int>(reader.image.height));
  const auto stride = static_cast<png_int_32>(bitmap->Stride());
  if (png_image_finish_read(&reader.image, nullptr, bitmap->Bits(), -stride, nullptr) == 0) {
    std::fprintf(stderr, "portal: cannot read %s: %s\n", path.c_str(), reader.image.message);
    throw app::EScreenReadError(app::ScreenReadFailedText);
  }
  if (alpha) bitmap->ConvertTo24InPlace(gfx::slStraightARGB);
  return bitmap;
}

}  // namespace portal
