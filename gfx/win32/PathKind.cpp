#include "gfx/PathKind.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace gfx {

// A name the system cannot look at counts as free: creating the file then reports why.
TPathKind PathKindOf(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return TPathKind::pkNone;
  // A reparse point (a link or junction, also to a folder) is a name of its own.
  const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
  return folder ? TPathKind::pkFolder : TPathKind::pkOther;
}

// A junction or a folder link carries the folder attribute of its own.
bool NamesFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace gfx
