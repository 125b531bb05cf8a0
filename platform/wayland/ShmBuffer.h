#pragma once
// A wl_buffer in shared memory that the compositor writes into and we read from.
#include <cstddef>
#include <cstdint>

struct wl_shm;
struct wl_buffer;

namespace wayland {

class ShmBuffer {
 public:
  // A buffer of height rows of stride bytes in the wl_shm format. Raises EWaylandError
  // when the memory cannot be had.
  ShmBuffer(wl_shm* shm, std::uint32_t format, int width, int height, int stride);
  ~ShmBuffer();
  ShmBuffer(const ShmBuffer&) = delete;
  ShmBuffer& operator=(const ShmBuffer&) = delete;

  wl_buffer* Buffer() const { return buffer_; }
  const std::uint8_t* Row(int y) const { return data_ + static_cast<std::size_t>(y) * stride_; }

 private:
  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  int stride_ = 0;
  wl_buffer* buffer_ = nullptr;
};

}  // namespace wayland
