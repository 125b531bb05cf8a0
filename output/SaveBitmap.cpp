#include "output/SaveBitmap.h"

#include "output/ReplaceFile.h"

namespace output {
namespace {

// The one place a picture is converted for the encoders: every one of them gets 24 bits.
void ConvertForEncoders(gfx::TBitmap& bitmap) { bitmap.SetPixelFormat(gfx::pf24bit); }

}  // namespace

void SaveBitmapToStream(gfx::TBitmap& bitmap, OutputFormat format, gfx::TStream& stream) {
  ConvertForEncoders(bitmap);
  FormatRow(format).encode(bitmap, stream);
}

void SaveBitmap(gfx::TBitmap& bitmap, const std::string& path) {
  // Converted before the name is looked at, also when it names no format.
  ConvertForEncoders(bitmap);
  const std::optional<OutputFormat> format = FormatFromPath(path);
  if (!format) return;
  ReplaceFile(path, [&](gfx::TStream& stream) { FormatRow(*format).encode(bitmap, stream); });
}

}  // namespace output
