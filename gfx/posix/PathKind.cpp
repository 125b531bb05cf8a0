#include "gfx/PathKind.h"

#include <sys/stat.h>

namespace gfx {

TPathKind PathKindOf(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return TPathKind::pkNone;
  return S_ISDIR(info.st_mode) ? TPathKind::pkFolder : TPathKind::pkOther;
}

bool NamesFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace gfx
