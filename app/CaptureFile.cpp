/*
 * Writes a bitmap into a file created exclusively, so an existing file is never overwritten and a
 * taken name is reported instead. If the write fails, the half-made file is discarded before the
 * error goes on.
 */
#include "app/CaptureFile.h"

#include <memory>

#include "gfx/BufferedWriteStream.h"
#include "gfx/Errors.h"
#include "gfx/PathKind.h"
#include "gfx/Stream.h"
#include "output/SaveBitmap.h"

namespace app {

bool CaptureNameTaken(const std::string& path) { return gfx::PathKindOf(path) == gfx::TPathKind::pkOther; }

TNewFileResult SaveBitmapAsNewFile(gfx::TBitmap& bitmap, output::OutputFormat format, const std::string& path) {
  std::unique_ptr<gfx::TFileStream> file;
  try {
    file = std::make_unique<gfx::TFileStream>(path, gfx::TFileMode::fmCreateExclusive);
  } catch (const gfx::EFCreateError& error) {
    // Only a name clash becomes nfNameTaken, so the caller can try the next number; any other
    // create failure propagates as it came.
    if (!error.NameTaken()) throw;  // a folder of that name is among these
    return TNewFileResult::nfNameTaken;
  }
  try {
    gfx::TBufferedWriteStream stream(*file);
    output::SaveBitmapToStream(bitmap, format, stream);
    stream.Flush();
    file->Close();
  } catch (...) {
    file->Discard();
    throw;
  }
  return TNewFileResult::nfSaved;
}

}  // namespace app
