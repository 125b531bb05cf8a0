#pragma once
// Saving a picture: convert it to 24 bits, then hand it to the encoder of its format.
#include <string>

#include "gfx/Bitmap.h"
#include "gfx/Stream.h"
#include "output/OutputFormat.h"

namespace output {

// The one place a picture is brought to pf24bit for the encoders (in place), then
// written onto a stream the caller opened.
void SaveBitmapToStream(gfx::TBitmap& bitmap, OutputFormat format, gfx::TStream& stream);

// The encoder of format writes the picture, which replaces path only once it is written
// whole (ReplaceFile); on failure path is untouched.
void SaveBitmap(gfx::TBitmap& bitmap, OutputFormat format, const std::string& path);

// The dispatch by file name: the encoder of path's extension writes the picture, which
// replaces path only once it is written whole (ReplaceFile); on failure path is untouched.
// An unknown extension writes nothing.
void SaveBitmap(gfx::TBitmap& bitmap, const std::string& path);

}  // namespace output
