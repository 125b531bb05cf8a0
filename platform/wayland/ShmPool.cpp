/*
 * Keeps one memfd-backed mapping shared with the compositor and hands out wl_buffers that all
 * start at its first byte. Buffer checks the requested size and calls Grow only when it exceeds
 * the current mapping, so later copies of equal or smaller size reuse the same memory. Grow drops
 * the old pool and mapping through Release, then creates, sizes, maps and shares a fresh file.
 */
#include "platform/wayland/ShmPool.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/wayland/WaylandConnection.h"

namespace wayland {

namespace {

// Closes the descriptor when the scope ends: the compositor's pool keeps its own reference.
struct FileDescriptor {
  int fd;
  ~FileDescriptor() {
    if (fd >= 0) close(fd);
  }
};

[[noreturn]] void NoMemory() {
  throw EWaylandError(std::string("no shared memory for the screen buffer: ") + std::strerror(errno));
}

}  // namespace

ShmPool::TBuffer::~TBuffer() {
  if (buffer_ != nullptr) wl_buffer_destroy(buffer_);
}

ShmPool::~ShmPool() { Release(); }

void ShmPool::Release() {
  if (pool_ != nullptr) wl_shm_pool_destroy(pool_);
  if (data_ != nullptr) munmap(data_, size_);
  pool_ = nullptr, data_ = nullptr, size_ = 0;
}

void ShmPool::Grow(std::size_t size) {
  Release();
  // MFD_CLOEXEC keeps the descriptor out of any program this process execs.
  const FileDescriptor file{memfd_create("vantora-capture", MFD_CLOEXEC)};
  // NoMemory throws with errno's text; the FileDescriptor destructor still closes a descriptor
  // that was obtained.
  if (file.fd < 0 || ftruncate(file.fd, static_cast<off_t>(size)) != 0) NoMemory();
  void* data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, file.fd, 0);
  if (data == MAP_FAILED) NoMemory();
  data_ = static_cast<std::uint8_t*>(data);
  size_ = size;
  pool_ = wl_shm_create_pool(shm_, file.fd, static_cast<std::int32_t>(size));
}

ShmPool::TBuffer ShmPool::Buffer(std::uint32_t format, int width, int height, int stride) {
  // Computed in size_t so the product cannot overflow int before the check: stride 7680 by 2160
  // rows gives 16,588,800 bytes.
  const std::size_t size = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
  // The 0x7FFFFFFF ceiling keeps the size within the int32 that Grow passes to wl_shm_create_pool.
  if (width <= 0 || height <= 0 || stride < width || size > 0x7FFFFFFF)
    throw EWaylandError("the compositor offered a screen buffer of no usable size");
  if (size > size_) Grow(size);
  // Offset 0, so Row(y) of the returned TBuffer reads from the start of data_.
  return TBuffer(wl_shm_pool_create_buffer(pool_, 0, width, height, stride, format), data_, stride);
}

}  // namespace wayland
