#pragma once
// The picture file a portal hands back, read into a screen-like bitmap.
#include <memory>
#include <string>

#include "gfx/Bitmap.h"

namespace portal {

// Reads the PNG file into a pf24bit bitmap, the encoders' own format; a picture with
// alpha is laid over black, as on every road. A file that is not a whole PNG picture raises
// app::EScreenReadError (ScreenReadFailedText): the press saves nothing.
std::unique_ptr<gfx::TBitmap> ReadPngPicture(const std::string& path);

}  // namespace portal
