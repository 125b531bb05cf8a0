/*
 * Writes a file through a buffer, commits and closes it, runs an optional finishing step, and
 * discards the file if any step throws.
 */
#include "output/WholeFile.h"

#include "gfx/BufferedWriteStream.h"

namespace output {

void WriteWholeFile(gfx::TFileStream& file, const std::function<void(gfx::TStream&)>& write,
                    const std::function<void()>& finish) {
  try {
    gfx::TBufferedWriteStream stream(file);
    write(stream);
    stream.Flush();
    file.Commit();
    file.Close();
    if (finish) finish();
  } catch (...) {
    file.Discard();
    throw;
  }
}

}  // namespace output
