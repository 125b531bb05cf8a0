#include "output/SaveBitmap.h"

#include "output/Encoders.h"
#include "output/ReplaceFile.h"

namespace output {
namespace {

// Every encoder gets 24 bits. The Linux roads deliver their pictures in pf24bit already
// (nothing to do then); this guards every other picture: the Windows road's screen-depth
// bitmap, a BMP loaded by vantora-save.
void ConvertForEncoders(gfx::TBitmap& bitmap) { bitmap.SetPixelFormat(gfx::pf24bit); }

}  // namespace

void SaveBitmapToStream(gfx::TBitmap& bitmap, OutputFormat format, gfx::TStream& stream) {
  ConvertForEncoders(bitmap);
  Encode(format, bitmap, stream);
}

void SaveBitmap(gfx::TBitmap& bitmap, OutputFormat format, const std::string& path) {
  ConvertForEncoders(bitmap);
  ReplaceFile(path, [&](gfx::TStream& stream) { Encode(format, bitmap, stream); });
}

void SaveBitmap(gfx::TBitmap& bitmap, const std::string& path) {
  // Converted before the name is looked at, also when it names no format.
  ConvertForEncoders(bitmap);
  const std::optional<OutputFormat> format = FormatFromPath(path);
  if (format) SaveBitmap(bitmap, *format, path);
}

}  // namespace output
