#pragma once
// Writing a file whole or not at all.
#include <functional>
#include <string>

#include "gfx/Stream.h"

namespace output {

// Runs write onto a new temporary file in path's folder (created exclusively, never through
// a link) and, once it is whole on the disk (WholeFile.h), renames it over path. On any
// failure path is left untouched (absent if it was absent, its old content if it existed),
// the temporary file is removed and the error passes on, naming path where it names a file.
// A link at path is replaced, never followed.
void ReplaceFile(const std::string& path, const std::function<void(gfx::TStream&)>& write);

// The folder part of a path: the text up to and including its last separator (empty
// for a bare name, meaning the current folder).
std::string FolderOf(const std::string& path);

}  // namespace output
