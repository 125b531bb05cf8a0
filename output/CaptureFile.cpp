/*
 * Saves a picture under a name nobody holds yet; a taken name comes back as nfNameTaken rather
 * than an error.
 */
#include "output/CaptureFile.h"

#include <memory>

#include "gfx/Errors.h"
#include "gfx/Stream.h"
#include "output/SaveBitmap.h"
#include "output/WholeFile.h"

namespace output {

TNewFileResult SaveBitmapAsNewFile(gfx::TBitmap& bitmap, OutputFormat format, const std::string& path) {
  std::unique_ptr<gfx::TFileStream> file;
  try {
    file = std::make_unique<gfx::TFileStream>(path, gfx::TFileMode::fmCreateExclusive);
  } catch (const gfx::EFCreateError& error) {
    if (!error.NameTaken()) throw;  // a folder of that name is among these
    return TNewFileResult::nfNameTaken;
  }
  // Encoding inside WriteWholeFile means a failed encode discards the file this call just created.
  WriteWholeFile(*file, [&](gfx::TStream& stream) { SaveBitmapToStream(bitmap, format, stream); });
  return TNewFileResult::nfSaved;
}

}  // namespace output
