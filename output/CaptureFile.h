#pragma once
// The capture road's file: created new, never over anything that exists, and written whole
// or removed again (WholeFile.h).
#include <string>

#include "gfx/Bitmap.h"
#include "output/OutputFormat.h"

namespace output {

enum class TNewFileResult { nfSaved, nfNameTaken };

// Creates path exclusively and encodes the bitmap into it in the given format (the
// encoders get it in pf24bit). When something took the name first, returns
// nfNameTaken and writes nothing; a folder of that name raises the file-creation error
// instead, as does any other refusal. When the encoder or the disk fails, the file this
// call created is removed and the error is raised again.
TNewFileResult SaveBitmapAsNewFile(gfx::TBitmap& bitmap, OutputFormat format, const std::string& path);

}  // namespace output
