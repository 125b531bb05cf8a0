#pragma once
// The few file-system operations beside reading and writing a file, each a thin call
// of the system (per platform: gfx/posix, gfx/win32).
#include <string>

namespace gfx {

// Gives the file at from the name to, atomically replacing whatever bears that name (a
// link there is replaced, not followed). Raises the file-creation error naming to.
void RenameFile(const std::string& from, const std::string& to);

// Removes a file; quiet when it cannot (used while another error is on its way).
void RemoveFile(const std::string& path) noexcept;

// Asks the system to put a folder's list of names on the disk, so a rename in it survives
// a power cut. Best effort: a folder that cannot be synced is left as it is. (Windows has
// no such call: its rename writes through instead.)
void SyncFolder(const std::string& folder) noexcept;

}  // namespace gfx
