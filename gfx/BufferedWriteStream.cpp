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
  if (count == 0) return 0;
  if (count > BlockSize - fill_) DeliverPending();
  if (fill_ == 0 && count >= DirectBlockSize) {
    Deliver(data, count);
  } else {
    std::memcpy(buffer_.get() + fill_, data, count);
    fill_ += count;
    if (fill_ == BlockSize) DeliverPending();
  }
  written_ += static_cast<std::int64_t>(count);
  return count;
}

void TBufferedWriteStream::Flush() {
  if (failure_) std::rethrow_exception(failure_);
  DeliverPending();
}

std::size_t TBufferedWriteStream::Read(void*, std::size_t) { throw EReadError(); }

std::int64_t TBufferedWriteStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  if (offset == 0 && origin != TSeekOrigin::soBeginning) return written_;
  throw EStreamError(std::string(Msg::InvalidSeek));
}

void TBufferedWriteStream::SetSize(std::int64_t) { throw EStreamError(std::string(Msg::InvalidStreamSize)); }

}  // namespace gfx
