/*
 * POSIX answers to the tests' platform questions: sorted folder listings, the system's error texts
 * and FIFO creation.
 */
#include "tests/support/Platform.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

namespace testsupport {

// Sorted so that listings compare equal regardless of directory order; unlike FilesIn, a missing
// folder throws.
std::vector<std::string> FileNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool FileNamesKeepShiftJIS() { return true; }

std::string MissingFolderText() { return "No such file or directory"; }
std::string FolderInTheWayText() { return "Is a directory"; }

// The FIFO is owner read-write only; any failure, an existing path included, gives false.
bool MakeFifo(const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }

}  // namespace testsupport
