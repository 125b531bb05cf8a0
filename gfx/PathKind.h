#pragma once
// What a name in the file system stands for, links not followed (per platform: gfx/posix,
// gfx/win32).
#include <string>

namespace gfx {

enum class TPathKind {
  pkNone,    // nothing bears the name
  pkFolder,  // a folder itself (not a link to one)
  pkOther,   // a file, a link (even a dangling one) or anything else
};

TPathKind PathKindOf(const std::string& path);

// Whether path names a folder one can save into: a folder, or a link to one (followed).
bool NamesFolder(const std::string& path);

}  // namespace gfx
