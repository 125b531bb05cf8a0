/*
 * Builds TStream's whole-buffer and size helpers on the virtual Read, Write and Seek.
 * TMemoryStream keeps its bytes in a vector with a separate position, which Seek may move past the
 * end.
 */
#include "gfx/Stream.h"

#include <algorithm>
#include <cstring>

#include "gfx/Errors.h"

namespace gfx {

std::int64_t TStream::Size() {
  // The original position is restored after seeking to the end, so Size can be called in the
  // middle of reading or writing.
  const std::int64_t here = Seek(0, TSeekOrigin::soCurrent);
  const std::int64_t end = Seek(0, TSeekOrigin::soEnd);
  Seek(here, TSeekOrigin::soBeginning);
  return end;
}

void TStream::WriteBuffer(const void* data, std::size_t count) {
  // A short write raises with the stream's own error number, and a zero count never reaches Write.
  if (count != 0 && Write(data, count) != count) throw EWriteError(LastWriteErrno());
}

void TStream::ReadBuffer(void* data, std::size_t count) {
  if (count != 0 && Read(data, count) != count) throw EReadError();
}

// ---- TMemoryStream ----

std::size_t TMemoryStream::Write(const void* data, std::size_t count) {
  if (count == 0) return 0;
  const std::size_t end = position_ + count;
  if (end > bytes_.size()) {
    if (position_ == bytes_.size()) {
      // Appending: insert grows geometrically and copies once.
      const auto* src = static_cast<const std::uint8_t*>(data);
      bytes_.insert(bytes_.end(), src, src + count);
      position_ = end;
      return count;
    }
    // Writing past a position beyond the end zero-fills the gap. For example, size 4, position 6
    // and a 2-byte write resize to 8, leaving bytes 4 and 5 zero.
    bytes_.resize(end);
  }
  std::memcpy(bytes_.data() + position_, data, count);
  position_ = end;
  return count;
}

std::size_t TMemoryStream::Read(void* data, std::size_t count) {
  // The position may lie past the end after a Seek; reading there returns 0 bytes.
  if (position_ >= bytes_.size()) return 0;
  const std::size_t n = std::min(count, bytes_.size() - position_);
  std::memcpy(data, bytes_.data() + position_, n);
  position_ += n;
  return n;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  std::int64_t base = 0;
  if (origin == TSeekOrigin::soCurrent) base = static_cast<std::int64_t>(position_);
  if (origin == TSeekOrigin::soEnd) base = static_cast<std::int64_t>(bytes_.size());
  const std::int64_t target = base + offset;
  // Seeking past the end is allowed; only a negative target is refused.
  if (target < 0) throw EStreamError(std::string(Msg::InvalidSeek));
  position_ = static_cast<std::size_t>(target);
  return target;
}

void TMemoryStream::SetSize(std::int64_t newSize) {
  if (newSize < 0) throw EStreamError(std::string(Msg::InvalidStreamSize));
  try {
    bytes_.resize(static_cast<std::size_t>(newSize));
  } catch (const std::bad_alloc&) {
    throw EOutOfMemory();
  } catch (const std::length_error&) {
    throw EOutOfMemory();
  }
  // Pulls the position back to the new end when the stream shrinks.
  position_ = std::min(position_, bytes_.size());
}

void TMemoryStream::Clear() {
  // Swapping with an empty vector releases the capacity too, unlike Rewind.
  std::vector<std::uint8_t>().swap(bytes_);
  position_ = 0;
}

}  // namespace gfx
