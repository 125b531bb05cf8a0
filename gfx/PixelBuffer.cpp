#include "gfx/PixelBuffer.h"

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "gfx/Errors.h"

namespace gfx {

namespace {

// A screen's worth of pixels is written once, page after page. Where Linux hands out
// transparent huge pages on request, asking for them turns the thousands of page faults
// of such a buffer into a few (the pages are zeroed either way).
constexpr std::size_t HugePageAdviceBytes = 4u << 20;

void AdviseHugePages([[maybe_unused]] std::uint8_t* data, [[maybe_unused]] std::size_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (size < HugePageAdviceBytes) return;
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) / page * page;
  const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) / page * page;
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);  // advice only
#endif
}

}  // namespace

PixelBuffer PixelBuffer::Zeroed(std::size_t size) {
  PixelBuffer buffer;
  if (size == 0) return buffer;
  auto* p = static_cast<std::uint8_t*>(std::calloc(size, 1));
  if (p == nullptr) throw EOutOfResources();
  AdviseHugePages(p, size);
  buffer.data_.reset(p);
  buffer.size_ = size;
  return buffer;
}

void PixelBuffer::Shrink(std::size_t newSize) {
  if (newSize >= size_) return;
  if (newSize == 0) {
    data_.reset();
    size_ = 0;
    return;
  }
  if (auto* p = static_cast<std::uint8_t*>(std::realloc(data_.get(), newSize))) {
    (void)data_.release();
    data_.reset(p);
  }
  size_ = newSize;  // a refused realloc keeps the larger block, which is harmless
}

}  // namespace gfx
