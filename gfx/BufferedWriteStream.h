#pragma once
// The buffered stream in front of every file the save roads write: bytes are gathered into
// 64 KiB blocks before they reach the target stream, and the first failure is final. (The
// PNG writer gathers its own blocks first, in png/CustomWriteStream; they pass through
// here uncopied.)
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>

#include "gfx/Stream.h"

namespace gfx {

// Writes are collected and handed to the target in full 64 KiB blocks. A write of at
// least half a block that finds nothing waiting goes straight through, uncopied (the PNG
// writer's own blocks, libjpeg's output buffers, the rest of a BMP's pixel block once
// the waiting block has been topped up from its head).
//
// Failure is sticky: the first write the target refuses is remembered, nothing more is
// handed to the target, and every later write or flush raises that same first error.
// Nothing is ever written from the destructor: bytes that were not flushed are dropped,
// so a save that fails midway never adds a tail while the error unwinds. A save succeeds
// only through an explicit Flush().
class TBufferedWriteStream : public TStream {
 public:
  static constexpr std::size_t BlockSize = 65536;
  static constexpr std::size_t DirectBlockSize = BlockSize / 2;

  explicit TBufferedWriteStream(TStream& target);
  ~TBufferedWriteStream() override;

  // Takes all bytes (or raises the first error); never returns a short count.
  std::size_t Write(const void* data, std::size_t count) override;
  // Hands the waiting bytes to the target; raises the first error if there was one.
  void Flush();

  // Only the current position can be asked (bytes taken so far); reading, moving and
  // sizing are refused.
  std::size_t Read(void* data, std::size_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t Size() override { return written_; }
  void SetSize(std::int64_t newSize) override;

  bool Failed() const { return static_cast<bool>(failure_); }

 private:
  void Deliver(const void* data, std::size_t count);
  void DeliverPending();

  TStream& target_;
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::size_t fill_ = 0;
  std::int64_t written_ = 0;
  std::exception_ptr failure_;
};

}  // namespace gfx
