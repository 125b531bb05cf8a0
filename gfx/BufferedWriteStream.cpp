/*
 * Gathers writes into one 64 KiB block and hands it to the target, while a large write that finds
 * the block empty goes straight through. Deliver is the only path to the target; it records the
 * first exception it sees and rethrows it for every later delivery, Write or Flush.
 */
#include "gfx/BufferedWriteStream.h"

#include <cstring>

#include "gfx/Errors.h"

namespace gfx {

TBufferedWriteStream::TBufferedWriteStream(TStream& target)
    : target_(target), buffer_(new std::uint8_t[BlockSize]) {}

TBufferedWriteStream::~TBufferedWriteStream() = default;  // drops what was not flushed

void TBufferedWriteStream::Deliver(const void* data, std::size_t count) {
  if (failure_) std::rethrow_exception(failure_);
  try {
    target_.WriteBuffer(data, count);
  } catch (...) {
    failure_ = std::current_exception();
    throw;
  }
}

void TBufferedWriteStream::DeliverPending() {
  if (fill_ == 0) return;
  Deliver(buffer_.get(), fill_);
  fill_ = 0;
}

std::size_t TBufferedWriteStream::Write(const void* data, std::size_t count) {
  if (failure_) std::rethrow_exception(failure_);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::size_t left = count;
  // Example: with 60000 bytes waiting, a 10000-byte write fills the block with 5536 bytes and
  // sends it, then keeps the other 4464 bytes.
  if (fill_ != 0 && left > BlockSize - fill_) {
    // Top the waiting block up to full and send it: no write smaller than a block goes out early.
    const std::size_t room = BlockSize - fill_;
    std::memcpy(buffer_.get() + fill_, bytes, room);
    fill_ = BlockSize;
    DeliverPending();
    bytes += room;
    left -= room;
  }
  // Direct only when nothing is waiting, so the bytes stay in order.
  if (fill_ == 0 && left >= DirectBlockSize) {
    Deliver(bytes, left);
  } else if (left != 0) {
    std::memcpy(buffer_.get() + fill_, bytes, left);
    fill_ += left;
    if (fill_ == BlockSize) DeliverPending();
  }
  // Counts every byte accepted, whether it was buffered or delivered.
  written_ += static_cast<std::int64_t>(count);
  return count;
}

void TBufferedWriteStream::Flush() {
  if (failure_) std::rethrow_exception(failure_);
  DeliverPending();
}

std::size_t TBufferedWriteStream::Read(void*, std::size_t) { throw EReadError(); }

std::int64_t TBufferedWriteStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  // A zero move from the current position or from the end reports the bytes taken so far; any
  // other move is refused.
  if (offset == 0 && origin != TSeekOrigin::soBeginning) return written_;
  throw EStreamError(std::string(Msg::InvalidSeek));
}

void TBufferedWriteStream::SetSize(std::int64_t) { throw EStreamError(std::string(Msg::InvalidStreamSize)); }

}  // namespace gfx
