/*
 * The Windows side of the platform test helpers. It lists a folder's file names, sorted and
 * without the dot entries, and gives the system's own error texts that the tests expect for a
 * missing folder or a folder in the way. Features that Windows lacks report that they are
 * unsupported.
 */
#include "tests/support/Platform.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "gfx/Errors.h"

namespace testsupport {

std::vector<std::string> FileNames(const std::string& folder) {
  WIN32_FIND_DATAA found{};
  const HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  // A missing or unreadable folder throws rather than giving an empty list, so an empty result
  // always means an empty folder.
  if (search == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot list " + folder);
  std::vector<std::string> names;
  do {
    const std::string_view name = found.cFileName;
    if (name != "." && name != "..") names.emplace_back(name);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  // Sorted, so the order of names does not depend on the order the file system returns them in.
  std::sort(names.begin(), names.end());
  return names;
}

bool FileNamesKeepShiftJIS() { return GetACP() == 932; }

std::string MissingFolderText() { return gfx::SystemErrorText(ERROR_PATH_NOT_FOUND); }
// CreateFileA over a folder is refused as access denied.
std::string FolderInTheWayText() { return gfx::SystemErrorText(ERROR_ACCESS_DENIED); }

// This always returns false: callers skip their FIFO cases here.
bool MakeFifo(const std::string&) { return false; }

}  // namespace testsupport
