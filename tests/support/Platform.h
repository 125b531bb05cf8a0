#pragma once
// What the tests need to know of the platform they run on, and the few file-system tricks
// that only one platform has (per platform: tests/support/posix, tests/support/win32).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/PathDelimiters.h"

namespace testsupport {

#ifdef _WIN32
inline constexpr bool OnWindows = true;
#else
inline constexpr bool OnWindows = false;
#endif

// A path written with "/" as the platform spells it (on Windows with "\\").
inline std::string Native(std::string path) {
  for (char& c : path)
    if (c == '/') c = gfx::PathDelimiter;
  return path;
}

// The names in a folder, sorted, as the program's own file calls spell them (on Windows the
// A functions: bytes of the ANSI code page).
std::vector<std::string> FileNames(const std::string& folder);

// Whether a file name made of Shift-JIS bytes names the file those characters spell:
// always where names are bytes (POSIX), on Windows only when the ANSI code page is 932.
bool FileNamesKeepShiftJIS();

// The system's texts that the file-creation message quotes when the folder is missing and
// when a folder bears the file's name.
std::string MissingFolderText();
std::string FolderInTheWayText();

// Makes a FIFO (a named pipe) at path; false when it cannot, always on Windows, whose
// file system has none.
bool MakeFifo(const std::string& path);

// Caps the size of the files this process writes while it lives, so a write fails as on a
// full disk. Works only where the system has such a limit: Supported() says so.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(std::uint64_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  static bool Supported();

 private:
  struct Saved;
  std::unique_ptr<Saved> saved_;
};

}  // namespace testsupport
