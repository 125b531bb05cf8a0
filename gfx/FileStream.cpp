// TFileStream on POSIX: the system calls of reading and writing files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "gfx/Errors.h"
#include "gfx/Stream.h"

namespace gfx {

// Reads and writes files through POSIX descriptors. The constructor turns the mode into open flags
// and raises an open error or a create error that carries errno. Write and Read loop until every
// byte is moved, retrying on EINTR, and return a short count rather than raising; Write also keeps
// the reason in lastWriteErrno_. Close clears the descriptor before closing it, so the destructor
// never closes it a second time.
TFileStream::TFileStream(const std::string& path, TFileMode mode) : path_(path) {
  int flags = O_CLOEXEC;
  switch (mode) {
    case TFileMode::fmCreate: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    // Exclusive creation fails when anything already exists at the name, and O_NOFOLLOW refuses to
    // follow a symbolic link there.
    case TFileMode::fmCreateExclusive: flags |= O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW; break;
    case TFileMode::fmOpenRead: flags |= O_RDONLY | O_NONBLOCK; break;  // a FIFO must not hang the open
  }
  // An open interrupted by a signal is retried.
  do {
    fd_ = ::open(path.c_str(), flags, 0666);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) {
    const int err = errno;
    if (mode == TFileMode::fmOpenRead) throw EFOpenError(path, SystemErrorText(err));
    throw EFCreateError(path, err);
  }
}

TFileStream::~TFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

bool TFileStream::IsRegularFile() const {
  struct stat info {};
  // When fstat fails, the file counts as not regular.
  return ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode);
}

void TFileStream::Commit() {
  if (::fsync(fd_) != 0) throw EWriteError(errno);
}

void TFileStream::Close() {
  if (fd_ < 0) return;
  const int fd = fd_;
  fd_ = -1;
  // The descriptor is gone after close whatever it reports (EINTR included): no retry.
  if (::close(fd) != 0 && errno != EINTR) throw EWriteError(errno);
}

std::size_t TFileStream::Write(const void* data, std::size_t count) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(fd_, p + done, count - done);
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

std::size_t TFileStream::Read(void* data, std::size_t count) {
  auto* p = static_cast<std::uint8_t*>(data);
  std::size_t done = 0;
  while (done < count) {
    // Any error other than EINTR, including EAGAIN from the non-blocking descriptor, ends the loop
    // just as the end of the file does.
    const ssize_t n = ::read(fd_, p + done, count - done);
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
  const off_t r = ::lseek(fd_, static_cast<off_t>(offset), whence);
  if (r < 0) throw EStreamError(std::string(Msg::InvalidSeek));
  return static_cast<std::int64_t>(r);
}

void TFileStream::SetSize(std::int64_t newSize) {
  if (::ftruncate(fd_, static_cast<off_t>(newSize)) != 0) throw EWriteError(errno);
}

}  // namespace gfx
