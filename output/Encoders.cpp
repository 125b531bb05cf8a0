#include "output/Encoders.h"

#include "gfx/Bitmap.h"
#include "gif/GIFImage.h"
#include "output/JPEGImage.h"
#include "png/PNGGraphic.h"

namespace output {
namespace {

// Every encoder object is made for one save and never owns the picture it is given.
template <class TEncoder>
void EncodeWith(gfx::TBitmap& bitmap, gfx::TStream& stream) {
  TEncoder encoder;
  encoder.Assign(&bitmap);
  encoder.SaveToStream(stream);
}

}  // namespace

void EncodeBMP(gfx::TBitmap& bitmap, gfx::TStream& stream) { bitmap.SaveToStream(stream); }
void EncodePNG(gfx::TBitmap& bitmap, gfx::TStream& stream) { EncodeWith<png::TPNGGraphic>(bitmap, stream); }
void EncodeGIF(gfx::TBitmap& bitmap, gfx::TStream& stream) { EncodeWith<gif::TGIFImage>(bitmap, stream); }
void EncodeJPEG(gfx::TBitmap& bitmap, gfx::TStream& stream) { EncodeWith<TJPEGImage>(bitmap, stream); }

}  // namespace output
