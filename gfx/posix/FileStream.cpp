// TFileStream over a POSIX file descriptor.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "gfx/Errors.h"
#include "gfx/PathKind.h"
#include "gfx/Stream.h"

namespace gfx {

TFileStream::TFileStream(const std::string& path, TFileMode mode) : path_(path) {
  int flags = O_CLOEXEC;
  switch (mode) {
    case TFileMode::fmCreate: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    case TFileMode::fmCreateExclusive: flags |= O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW; break;
    case TFileMode::fmOpenRead: flags |= O_RDONLY; break;
  }
  int fd;
  do {
    fd = ::open(path.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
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

TFileStream::~TFileStream() { Close(); }

void TFileStream::Close() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
  handle_ = -1;
}

void TFileStream::Discard() {
  if (handle_ < 0) return;
  struct stat ours {};
  struct stat now {};
  const bool same = ::fstat(static_cast<int>(handle_), &ours) == 0 && ::lstat(path_.c_str(), &now) == 0 &&
                    ours.st_dev == now.st_dev && ours.st_ino == now.st_ino;
  Close();
  if (same) ::unlink(path_.c_str());
}

std::size_t TFileStream::Write(const void* data, std::size_t count) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(static_cast<int>(handle_), p + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      lastWriteError_ = errno;
      break;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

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

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  int whence = SEEK_SET;
  if (origin == TSeekOrigin::soCurrent) whence = SEEK_CUR;
  if (origin == TSeekOrigin::soEnd) whence = SEEK_END;
  const off_t r = ::lseek(static_cast<int>(handle_), static_cast<off_t>(offset), whence);
  if (r < 0) throw EStreamError(std::string(Msg::InvalidSeek));
  return static_cast<std::int64_t>(r);
}

void TFileStream::SetSize(std::int64_t newSize) {
  if (::ftruncate(static_cast<int>(handle_), static_cast<off_t>(newSize)) != 0) throw EWriteError();
}

}  // namespace gfx
