// The file-system operations on POSIX.
#include "gfx/FileSystem.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "gfx/Errors.h"

namespace gfx {

void RenameFile(const std::string& from, const std::string& to) {
  // On POSIX, rename replaces an existing target. A failure is reported against the destination
  // name.
  if (std::rename(from.c_str(), to.c_str()) != 0) throw EFCreateError(to, errno);
}

void RemoveFile(const std::string& path) noexcept { ::unlink(path.c_str()); }

// The call fsyncs the folder so that a rename or creation in it reaches the disk. An empty name
// means the current folder, and every failure is ignored.
void SyncFolder(const std::string& folder) noexcept {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace gfx
