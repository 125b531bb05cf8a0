/*
 * Implements the sub-block packer and its write-only base stream. TGIFStream turns every stream
 * operation into an invalid-operation error. TGIFWriter overrides Write to fill a 256-byte buffer
 * whose byte 0 is kept for the length, flushing each time the buffer is full. Finish writes the
 * remainder and then the zero terminator.
 */
#include "gif/GIFWriter.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "gfx/Errors.h"
#include "gif/Messages.h"

namespace gif {

namespace {
[[noreturn]] void InvalidOperation() { throw gfx::Exception(std::string(Msg::InvalidStreamOperation)); }
}  // namespace

std::size_t TGIFStream::Write(const void*, std::size_t) { InvalidOperation(); }
std::size_t TGIFStream::Read(void*, std::size_t) { InvalidOperation(); }
std::int64_t TGIFStream::Seek(std::int64_t, gfx::TSeekOrigin) { InvalidOperation(); }
void TGIFStream::SetSize(std::int64_t) { InvalidOperation(); }

// For example, 600 bytes give two full 255-byte blocks flushed here and 90 left pending for
// Finish. The full count is always returned.
std::size_t TGIFWriter::Write(const void* data, std::size_t count) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::size_t left = count;
  if (left != 0) hasPending_ = true;
  while (left != 0) {
    const std::size_t take = std::min<std::size_t>(left, BlockSize - blockFill_);
    std::memcpy(blockBuffer_.data() + blockFill_, bytes, take);
    blockFill_ += static_cast<int>(take);
    bytes += take;
    left -= take;
    if (blockFill_ == BlockSize) FlushBlock();
  }
  return count;
}

void TGIFWriter::FlushBlock() {
  if (blockFill_ <= 1) {  // nothing in the block: an empty sub-block would end the data early
    hasPending_ = false;
    return;
  }
  // The fill includes the length byte, so the stored length is at most 255.
  blockBuffer_[0] = static_cast<std::uint8_t>(blockFill_ - 1);
  const int fill = blockFill_;
  // State is cleared before the target write, so a failed write leaves the writer empty rather
  // than holding the block to send again.
  blockFill_ = 1;
  hasPending_ = false;
  target_.WriteBuffer(blockBuffer_.data(), static_cast<std::size_t>(fill));
}

void TGIFWriter::Finish() {
  // With no data pending, the output is just the single zero terminator.
  FlushBlock();
  static constexpr std::uint8_t terminator = 0;
  target_.WriteBuffer(&terminator, 1);
}

void WriteSubBlocks(gfx::TStream& stream, const void* data, std::size_t count) {
  TGIFWriter writer(stream);
  writer.Write(data, count);
  writer.Finish();
}

}  // namespace gif
