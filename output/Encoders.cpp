#include "output/Encoders.h"

#include <iterator>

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

void EncodeBMP(gfx::TBitmap& bitmap, gfx::TStream& stream) { bitmap.SaveToStream(stream); }

using TEncoder = void (*)(gfx::TBitmap& bitmap, gfx::TStream& stream);

// One encoder per row of the format table, in its order.
constexpr TEncoder FormatEncoders[] = {
    EncodeBMP,
    EncodeWith<png::TPNGGraphic>,
    EncodeWith<gif::TGIFImage>,
    EncodeWith<TJPEGImage>,
};
static_assert(std::size(FormatEncoders) == std::size(OutputFormats), "one encoder per format");

}  // namespace

void Encode(OutputFormat format, gfx::TBitmap& bitmap, gfx::TStream& stream) {
  FormatEncoders[FormatRow(format).format](bitmap, stream);
}

}  // namespace output
