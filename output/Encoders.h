#pragma once
// The encoder of each format of the format table: writes a pf24bit picture onto a stream.
// The picture is converted once, before any of them runs (SaveBitmap.h).
#include "output/OutputFormat.h"

namespace gfx {
class TBitmap;
class TStream;
}  // namespace gfx

namespace output {

void Encode(OutputFormat format, gfx::TBitmap& bitmap, gfx::TStream& stream);

}  // namespace output
