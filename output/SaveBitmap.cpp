#include "output/SaveBitmap.h"

#include "gif/GIFImage.h"
#include "output/JPEGImage.h"
#include "output/ReplaceFile.h"
#include "png/PNGGraphic.h"

namespace output {
namespace {

// The one place a picture is converted for the encoders: every one of them gets 24 bits.
void ConvertForEncoders(gfx::TBitmap& bitmap) { bitmap.SetPixelFormat(gfx::pf24bit); }

}  // namespace

void SaveBitmapToStream(gfx::TBitmap& bitmap, OutputFormat format, gfx::TStream& stream) {
  ConvertForEncoders(bitmap);
  switch (format) {
    case ofBMP:
      bitmap.SaveToStream(stream);
      break;
    case ofJPEG: {
      TJPEGImage jpeg;
      jpeg.Assign(&bitmap);
      jpeg.SaveToStream(stream);
      break;
    }
    case ofPNG: {
      png::TPNGGraphic image;
      image.Assign(&bitmap);
      image.SaveToStream(stream);
      break;
    }
    case ofGIF: {
      gif::TGIFImage image;
      image.Assign(&bitmap);
      image.SaveToStream(stream);
      break;
    }
  }
}

void SaveBitmap(gfx::TBitmap& bitmap, const std::string& path) {
  // Converted before the name is looked at, also when it names no format.
  ConvertForEncoders(bitmap);
  const std::optional<OutputFormat> format = FormatFromPath(path);
  if (!format) return;
  ReplaceFile(path, [&](gfx::TStream& stream) { SaveBitmapToStream(bitmap, *format, stream); });
}

}  // namespace output
