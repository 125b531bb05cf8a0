// The file-system operations on Windows (the A functions: paths in the ANSI code page).
#include "gfx/FileSystem.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "gfx/Errors.h"

namespace gfx {

// Write-through: the call returns once the new name is on the disk, which is what the
// folder sync does on POSIX.
void RenameFile(const std::string& from, const std::string& to) {
  if (!MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    throw EFCreateError(to, static_cast<int>(GetLastError()));
}

void RemoveFile(const std::string& path) noexcept { DeleteFileA(path.c_str()); }

void SyncFolder(const std::string&) noexcept {}

}  // namespace gfx
