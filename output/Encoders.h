#pragma once
// The encoders the format table names: each writes a pf24bit picture onto a stream.
// The picture is converted once, before any of them runs (SaveBitmap.h).
namespace gfx {
class TBitmap;
class TStream;
}  // namespace gfx

namespace output {

void EncodeBMP(gfx::TBitmap& bitmap, gfx::TStream& stream);
void EncodePNG(gfx::TBitmap& bitmap, gfx::TStream& stream);
void EncodeGIF(gfx::TBitmap& bitmap, gfx::TStream& stream);
void EncodeJPEG(gfx::TBitmap& bitmap, gfx::TStream& stream);

}  // namespace output
