/*
 * Tells whether a path names a folder, something else, or nothing, judging the name itself rather
 * than a symlink's target, except in NamesFolder, which follows links. It also lists the
 * non-folder entries whose names begin with a given prefix, so callers can see which names are
 * already taken. PathKey returns the path unchanged, so keys compare byte for byte.
 */
#include "gfx/PathKind.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "gfx/PathDelimiters.h"

namespace gfx {
namespace {

// Anything other than a directory counts as pkOther, including a symlink that points to a folder.
TPathKind KindOfMode(mode_t mode) { return S_ISDIR(mode) ? TPathKind::pkFolder : TPathKind::pkOther; }

// The kind of a listed entry: from the listing where the file system tells it, else from
// the entry itself (pkNone when it went in the meantime).
TPathKind KindOfEntry(DIR* folder, const dirent& entry) {
  if (entry.d_type == DT_DIR) return TPathKind::pkFolder;
  if (entry.d_type != DT_UNKNOWN) return TPathKind::pkOther;
  struct stat info {};
  // fstatat works relative to the open listing, so the entry is looked up in the listed folder
  // rather than the current one, and a symlink is not followed.
  if (::fstatat(::dirfd(folder), entry.d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) return TPathKind::pkNone;
  return KindOfMode(info.st_mode);
}

}  // namespace

TPathKind PathKindOf(const std::string& path) {
  struct stat info {};
  // Because lstat is used, a symlink to a folder reports pkOther.
  if (::lstat(path.c_str(), &info) != 0) return TPathKind::pkNone;
  return KindOfMode(info.st_mode);
}

bool NamesFolder(const std::string& path) {
  struct stat info {};
  // stat follows links, so a symlink to a folder counts here.
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The argument is split after its last delimiter; for example, "out/img" lists "out/" for names
// starting with "img". Without a delimiter the current folder is listed. Folders, including "."
// and "..", are skipped, and an unopenable folder gives an empty list.
std::vector<std::string> TakenPathsStartingWith(const std::string& namesStart) {
  const std::size_t slash = namesStart.find_last_of(NameDelimiters);
  const std::string folder = slash == std::string::npos ? std::string() : namesStart.substr(0, slash + 1);
  const std::string_view nameStart = std::string_view(namesStart).substr(folder.size());
  std::vector<std::string> taken;
  DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
  if (listing == nullptr) return taken;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name.starts_with(nameStart) && KindOfEntry(listing, *entry) == TPathKind::pkOther)
      taken.push_back(folder + std::string(name));
  }
  ::closedir(listing);
  return taken;
}

std::string PathKey(std::string_view path) { return std::string(path); }

}  // namespace gfx
