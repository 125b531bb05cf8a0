#pragma once
// A target stream for fault injection: it records every write, takes bytes up to `limit`
// and refuses the rest with `errorNumber`, as a disk that fills up. Writes tried after the
// first refusal are counted and refused with EIO, so a test can tell that nothing was
// attempted after the failure and that the first error is the one raised.
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <limits>
#include <vector>

#include "gfx/Stream.h"

namespace testsupport {

class FaultStream : public gfx::TMemoryStream {
 public:
  explicit FaultStream(std::size_t limit = std::numeric_limits<std::size_t>::max(), int errorNumber = ENOSPC)
      : limit_(limit), errorNumber_(errorNumber) {}

  std::size_t Write(const void* data, std::size_t count) override {
    if (failed_) {
      ++writesAfterFailure_;
      lastErrno_ = EIO;
      return 0;
    }
    writeSizes_.push_back(count);
    const std::size_t room = limit_ - std::min(limit_, static_cast<std::size_t>(Size()));
    const std::size_t taken = TMemoryStream::Write(data, std::min(count, room));
    if (taken < count) {
      failed_ = true;
      lastErrno_ = errorNumber_;
    }
    return taken;
  }
  int LastWriteErrno() const override { return lastErrno_; }

  // Sizes of the writes up to and including the refused one.
  const std::vector<std::size_t>& WriteSizes() const { return writeSizes_; }
  std::size_t WritesAfterFailure() const { return writesAfterFailure_; }

 private:
  std::size_t limit_;
  int errorNumber_;
  bool failed_ = false;
  int lastErrno_ = 0;
  std::size_t writesAfterFailure_ = 0;
  std::vector<std::size_t> writeSizes_;
};

// Cut points worth trying on an output written in the given writes: each write refused
// whole, taken all but its last byte, and taken but one byte.
inline std::vector<std::size_t> CutPoints(const std::vector<std::size_t>& writeSizes) {
  std::vector<std::size_t> cuts;
  std::size_t start = 0;
  for (std::size_t size : writeSizes) {
    for (std::size_t cut : {start, start + 1, start + size - 1})
      if (cut < start + size && (cuts.empty() || cuts.back() < cut)) cuts.push_back(cut);
    start += size;
  }
  return cuts;
}

}  // namespace testsupport
