#include "platform/portal/PngPicture.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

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
  reader.image.format = PNG_FORMAT_BGRA;
  const std::size_t rowBytes = static_cast<std::size_t>(reader.image.width) * 4;
  std::vector<std::uint8_t> pixels(rowBytes * reader.image.height);
  if (png_image_finish_read(&reader.image, nullptr, pixels.data(), 0, nullptr) == 0) {
    std::fprintf(stderr, "portal: cannot read %s: %s\n", path.c_str(), reader.image.message);
    throw app::EScreenReadError(app::ScreenReadFailedText);
  }

  auto bitmap = std::make_unique<gfx::TBitmap>();
  bitmap->SetPixelFormat(gfx::pf32bit);
  bitmap->SetSize(static_cast<int>(reader.image.width), static_cast<int>(reader.image.height));
  for (int y = 0; y < bitmap->Height(); ++y)
    std::memcpy(bitmap->ScanLine(y), pixels.data() + rowBytes * static_cast<std::size_t>(y), rowBytes);
  return bitmap;
}

}  // namespace portal
