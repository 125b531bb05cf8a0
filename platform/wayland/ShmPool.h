#pragma once
// Shared memory that the compositor writes screen copies into and we read them from. The
// memory outlives each copy: a fresh 8 MB mapping per press cost the compositor a page
// fault for every 4 KiB it wrote, more than the copy itself.
#include <cstddef>
#include <cstdint>
#include <utility>

struct wl_shm;
struct wl_shm_pool;
struct wl_buffer;

namespace wayland {

class ShmPool {
 public:
  explicit ShmPool(wl_shm* shm) : shm_(shm) {}
  ~ShmPool();
  ShmPool(const ShmPool&) = delete;
  ShmPool& operator=(const ShmPool&) = delete;

  // One wl_buffer over the start of the pool's memory, for one copy at a time; destroyed
  // with this object (the one it was moved to), the memory stays with the pool.
  class TBuffer {
   public:
    TBuffer(wl_buffer* buffer, const std::uint8_t* data, int stride) : buffer_(buffer), data_(data), stride_(stride) {}
    ~TBuffer();
    TBuffer(TBuffer&& other) noexcept
        : buffer_(std::exchange(other.buffer_, nullptr)), data_(other.data_), stride_(other.stride_) {}
    TBuffer(const TBuffer&) = delete;
    TBuffer& operator=(const TBuffer&) = delete;

    wl_buffer* Buffer() const { return buffer_; }
    const std::uint8_t* Row(int y) const { return data_ + static_cast<std::size_t>(y) * stride_; }

   private:
    wl_buffer* buffer_;
    const std::uint8_t* data_;
    int stride_;
  };

  // A buffer of height rows of stride bytes in the wl_shm format, the pool grown to hold
  // it when it is larger than any before. Raises EWaylandError when the memory cannot be had.
  TBuffer Buffer(std::uint32_t format, int width, int height, int stride);

 private:
  void Grow(std::size_t size);
  void Release();

  wl_shm* shm_;
  wl_shm_pool* pool_ = nullptr;
  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace wayland
