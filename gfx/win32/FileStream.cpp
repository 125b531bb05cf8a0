// TFileStream over a Windows file handle (the A functions: paths in the ANSI code page).
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <array>

#include "gfx/Errors.h"
#include "gfx/PathKind.h"
#include "gfx/Stream.h"

namespace gfx {
namespace {

HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// A file's identity on its volume: the volume's serial number and the file's index.
std::array<std::uint64_t, 2> FileIdentity(const BY_HANDLE_FILE_INFORMATION& info) {
  return {info.dwVolumeSerialNumber, (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

// One call moves at most this much; larger counts loop.
constexpr std::size_t MaxChunk = 1u << 30;

}  // namespace

TFileStream::TFileStream(const std::string& path, TFileMode mode) : path_(path) {
  // Created files are opened for reading and writing with no sharing.
  DWORD access = GENERIC_READ | GENERIC_WRITE;
  DWORD share = 0;
  DWORD disposition = CREATE_ALWAYS;
  switch (mode) {
    case TFileMode::fmCreate: break;
    case TFileMode::fmCreateExclusive:
      access |= DELETE;  // Discard removes the file through this very handle
      disposition = CREATE_NEW;
      break;
    case TFileMode::fmOpenRead:
      access = GENERIC_READ;
      share = FILE_SHARE_READ;
      disposition = OPEN_EXISTING;
      break;
  }
  // Backup semantics let a folder open for reading, so the loader refuses it as not a
  // regular file, the same words as elsewhere.
  const DWORD flags = mode == TFileMode::fmOpenRead ? FILE_FLAG_BACKUP_SEMANTICS : FILE_ATTRIBUTE_NORMAL;
  const HANDLE handle = CreateFileA(path.c_str(), access, share, nullptr, disposition, flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const int err = static_cast<int>(GetLastError());
    if (mode == TFileMode::fmOpenRead) throw EFOpenError(path, SystemErrorText(err));
    if (mode == TFileMode::fmCreateExclusive) {
      // A folder refuses a file as CREATE_ALWAYS reports it: access denied.
      if (PathKindOf(path) == TPathKind::pkFolder) throw EFCreateError(path, ERROR_ACCESS_DENIED);
      if (err == ERROR_FILE_EXISTS || err == ERROR_ALREADY_EXISTS) throw EFCreateError(path, err, true);
    }
    throw EFCreateError(path, err);
  }
  handle_ = reinterpret_cast<std::intptr_t>(handle);
}

TFileStream::~TFileStream() {
  if (handle_ != -1) CloseHandle(AsHandle(handle_));
}

// A disk file that is not a folder.
bool TFileStream::IsRegularFile() const {
  BY_HANDLE_FILE_INFORMATION info{};
  return GetFileType(AsHandle(handle_)) == FILE_TYPE_DISK && GetFileInformationByHandle(AsHandle(handle_), &info) &&
         !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

void TFileStream::Commit() {
  if (!FlushFileBuffers(AsHandle(handle_))) throw EWriteError(static_cast<int>(GetLastError()));
}

void TFileStream::Close() {
  if (handle_ == -1) return;
  const HANDLE handle = AsHandle(handle_);
  handle_ = -1;
  if (BY_HANDLE_FILE_INFORMATION info{}; GetFileInformationByHandle(handle, &info)) {
    closedIdentity_[0] = FileIdentity(info)[0];
    closedIdentity_[1] = FileIdentity(info)[1];
  }
  if (!CloseHandle(handle)) throw EWriteError(static_cast<int>(GetLastError()));
}

// Marking a handle for deletion removes exactly the file it holds, whatever its name leads
// to by now; the open handle needs the DELETE access that fmCreateExclusive asks for. A
// closed file is opened again by its name and removed only when it is still the one Close
// let go of.
void TFileStream::Discard() {
  const bool open = handle_ != -1;
  HANDLE handle = AsHandle(handle_);
  if (!open) {
    if (closedIdentity_[0] == 0 && closedIdentity_[1] == 0) return;
    handle = CreateFileA(path_.c_str(), DELETE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool same = GetFileInformationByHandle(handle, &info) && FileIdentity(info)[0] == closedIdentity_[0] &&
                      FileIdentity(info)[1] == closedIdentity_[1];
    if (!same) {
      CloseHandle(handle);
      return;
    }
  }
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = TRUE;
  SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition);
  CloseHandle(handle);
  handle_ = -1;
}

std::size_t TFileStream::Write(const void* data, std::size_t count) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  std::size_t done = 0;
  while (done < count) {
    DWORD written = 0;
    const auto chunk = static_cast<DWORD>(std::min(count - done, MaxChunk));
    if (!WriteFile(AsHandle(handle_), p + done, chunk, &written, nullptr)) {
      lastWriteErrno_ = static_cast<int>(GetLastError());
      break;
    }
    if (written == 0) {
      lastWriteErrno_ = ERROR_DISK_FULL;  // the system took nothing and named no reason
      break;
    }
    done += written;
  }
  return done;
}

std::size_t TFileStream::Read(void* data, std::size_t count) {
  auto* p = static_cast<std::uint8_t*>(data);
  std::size_t done = 0;
  while (done < count) {
    DWORD read = 0;
    const auto chunk = static_cast<DWORD>(std::min(count - done, MaxChunk));
    if (!ReadFile(AsHandle(handle_), p + done, chunk, &read, nullptr) || read == 0) break;
    done += read;
  }
  return done;
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  DWORD method = FILE_BEGIN;
  if (origin == TSeekOrigin::soCurrent) method = FILE_CURRENT;
  if (origin == TSeekOrigin::soEnd) method = FILE_END;
  LARGE_INTEGER distance{};
  distance.QuadPart = offset;
  LARGE_INTEGER position{};
  if (!SetFilePointerEx(AsHandle(handle_), distance, &position, method)) throw EStreamError(std::string(Msg::InvalidSeek));
  return position.QuadPart;
}

// Like ftruncate: the size changes, the position stays.
void TFileStream::SetSize(std::int64_t newSize) {
  const std::int64_t here = Seek(0, TSeekOrigin::soCurrent);
  LARGE_INTEGER end{};
  end.QuadPart = newSize;
  const bool ok = newSize >= 0 && SetFilePointerEx(AsHandle(handle_), end, nullptr, FILE_BEGIN) &&
                  SetEndOfFile(AsHandle(handle_));
  const int error = ok ? 0 : newSize < 0 ? ERROR_NEGATIVE_SEEK : static_cast<int>(GetLastError());
  Seek(here, TSeekOrigin::soBeginning);
  if (!ok) throw EWriteError(error);
}

}  // namespace gfx
