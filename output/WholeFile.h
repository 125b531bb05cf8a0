#pragma once
// How every save ends, stated once: the bytes reach the disk whole, or the partial file goes.
#include <functional>

#include "gfx/Stream.h"

namespace output {

// Runs write onto file through the buffered write path. Once write returns, the waiting
// bytes are flushed, put on the disk and the file closed; then finish runs, when given (the
// rename of a replace). When any of it fails, the partial file is removed (while its name
// still leads to this very file: one someone put in its place stays) and the error passes on.
void WriteWholeFile(gfx::TFileStream& file, const std::function<void(gfx::TStream&)>& write,
                    const std::function<void()>& finish = nullptr);

}  // namespace output
