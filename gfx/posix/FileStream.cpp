// TFileStream over a POSIX file descriptor.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "gfx/Errors.h"
#include "gfx/PathKind.h"
#include "gfx/Stream.h"

namespace gfx {
namespace {

// Two stat results name the same file only when both the device and the inode match the pair that
// Close recorded.
bool SameFile(const struct stat& info, const std::uint64_t identity[2]) {
  return static_cast<std::uint64_t>(info.st_dev) == identity[0] && static_cast<std::uint64_t>(info.st_ino) == identity[1];
}

}  // namespace

// fmCreate truncates any existing file. fmCreateExclusive fails with EEXIST when anything already
// has the name, and with O_NOFOLLOW a final symlink is not followed. fmOpenRead opens without
// blocking. New files ask for 0666, which the umask then narrows, and the open is retried when a
// signal interrupts it.
TFileStream::TFileStream(const std::string& path, TFileMode mode) : path_(path) {
  int flags = O_CLOEXEC;
  switch (mode) {
    case TFileMode::fmCreate: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    case TFileMode::fmCreateExclusive: flags |= O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW; break;
    case TFileMode::fmOpenRead: flags |= O_RDONLY | O_NONBLOCK; break;  // a FIFO must not hang the open
  }
  int fd;
  do {
    fd = ::open(path.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  // errno is saved at once, before PathKindOf can change it. A failed read becomes EFOpenError
  // with the system's text. On an exclusive create that meets EEXIST, a folder at the name is
  // reported as EISDIR, and anything else is reported with the extra true argument.
  if (fd < 0) {
    const int err = errno;
    if (mode == TFileMode::fmOpenRead) throw EFOpenError(path, SystemErrorText(err));
    if (mode == TFileMode::fmCreateExclusive && err == EEXIST) {
      if (PathKindOf(path) == TPathKind::pkFolder) throw EFCreateError(path, EISDIR);
      throw EFCreateError(path, err, true);
    }
    throw EFCreateError(path, err);
  }
  handle_ = fd;
}

// Close leaves handle_ at -1, so a stream that was already closed is not closed twice here.
TFileStream::~TFileStream() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

// An fstat failure also gives false.
bool TFileStream::IsRegularFile() const {
  struct stat info {};
  return ::fstat(static_cast<int>(handle_), &info) == 0 && S_ISREG(info.st_mode);
}

void TFileStream::Commit() {
  // Success means fsync has pushed the written data to the device, and a failure throws with its
  // errno.
  if (::fsync(static_cast<int>(handle_)) != 0) throw EWriteError(errno);
}

void TFileStream::Close() {
  if (handle_ < 0) return;
  const int fd = static_cast<int>(handle_);
  // handle_ is cleared before anything can throw, so a failing close leaves no descriptor behind
  // for the destructor to close again.
  handle_ = -1;
  struct stat info {};
  // The device and inode are recorded before closing so that Discard can later check that the path
  // still names this file. If fstat fails, the previous identity stays.
  if (::fstat(fd, &info) == 0) {
    closedIdentity_[0] = static_cast<std::uint64_t>(info.st_dev);
    closedIdentity_[1] = static_cast<std::uint64_t>(info.st_ino);
  }
  // The descriptor is gone after close whatever it reports (EINTR included): no retry.
  if (::close(fd) != 0 && errno != EINTR) throw EWriteError(errno);
}

// The stream closes first and ignores close errors. The path is then unlinked only when lstat
// finds the same device and inode there, so a file or symlink that took the name in the meantime
// is left alone. An inode of 0 counts as no identity recorded.
void TFileStream::Discard() {
  if (handle_ >= 0) {
    try {
      Close();
    } catch (const EWriteError&) {
      // The file goes anyway.
    }
  }
  struct stat now {};
  if (closedIdentity_[1] != 0 && ::lstat(path_.c_str(), &now) == 0 && SameFile(now, closedIdentity_))
    ::unlink(path_.c_str());
}

// The loop writes until count bytes are done and returns the bytes written. A short return comes
// with lastWriteErrno_ set, and callers compare. For example, with count 100, a write of 60
// followed by a write of 0 returns 60 with ENOSPC.
std::size_t TFileStream::Write(const void* data, std::size_t count) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(static_cast<int>(handle_), p + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      lastWriteErrno_ = errno;
      break;
    }
    if (n == 0) {
      lastWriteErrno_ = ENOSPC;  // the system took nothing and named no reason: a full device
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  return done;
}

// The loop stops at count, at end of file, or on an error, including EAGAIN on the non-blocking
// descriptor. Errors are not recorded, so a short count covers both the end of data and a failure.
std::size_t TFileStream::Read(void* data, std::size_t count) {
  auto* p = static_cast<std::uint8_t*>(data);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::read(static_cast<int>(handle_), p + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

// The call returns the new position measured from the start. lseek refusing the move, for example
// to before the start, throws EStreamError.
std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  int whence = SEEK_SET;
  if (origin == TSeekOrigin::soCurrent) whence = SEEK_CUR;
  if (origin == TSeekOrigin::soEnd) whence = SEEK_END;
  const off_t r = ::lseek(static_cast<int>(handle_), static_cast<off_t>(offset), whence);
  if (r < 0) throw EStreamError(std::string(Msg::InvalidSeek));
  return static_cast<std::int64_t>(r);
}

void TFileStream::SetSize(std::int64_t newSize) {
  // ftruncate changes the size without moving the position, and growing the file fills the new
  // part with zeros.
  if (::ftruncate(static_cast<int>(handle_), static_cast<off_t>(newSize)) != 0) throw EWriteError(errno);
}

}  // namespace gfx
