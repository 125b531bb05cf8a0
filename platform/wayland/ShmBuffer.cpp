/*
 * Creates a wl_buffer over shared memory. An anonymous memfd is sized to stride times height and
 * mapped read-write, so this process can read what the compositor writes. A temporary wl_shm pool
 * hands the memory to the compositor. The destructor releases the wl_buffer and unmaps the memory.
 */
#include "platform/wayland/ShmBuffer.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/wayland/WaylandConnection.h"

namespace wayland {

namespace {

// Closes the descriptor when the scope ends: the pool keeps its own reference.
struct FileDescriptor {
  // A negative value means memfd_create failed, and then nothing is closed.
  int fd;
  ~FileDescriptor() {
    if (fd >= 0) close(fd);
  }
};

}  // namespace

ShmBuffer::ShmBuffer(wl_shm* shm, std::uint32_t format, int width, int height, int stride) : stride_(stride) {
  // The product is formed in size_t, so it is computed before the checks without int overflow.
  size_ = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
  // The size must fit the int32 size that wl_shm_create_pool takes. Example: stride 7680 times
  // 1080 rows is 8294400 bytes.
  if (width <= 0 || height <= 0 || stride < width || size_ > 0x7FFFFFFF)
    throw EWaylandError("the compositor offered a screen buffer of no usable size");
  // MFD_CLOEXEC keeps the descriptor out of any child processes.
  const FileDescriptor file{memfd_create("vantora-capture", MFD_CLOEXEC)};
  if (file.fd < 0 || ftruncate(file.fd, static_cast<off_t>(size_)) != 0)
    throw EWaylandError(std::string("no shared memory for the screen buffer: ") + std::strerror(errno));
  // MAP_SHARED makes the compositor's writes to the file visible through data_.
  void* data = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED, file.fd, 0);
  if (data == MAP_FAILED) throw EWaylandError(std::string("no shared memory for the screen buffer: ") + std::strerror(errno));
  data_ = static_cast<std::uint8_t*>(data);
  wl_shm_pool* pool = wl_shm_create_pool(shm, file.fd, static_cast<std::int32_t>(size_));
  buffer_ = wl_shm_pool_create_buffer(pool, 0, width, height, stride, format);
  wl_shm_pool_destroy(pool);  // the buffer keeps the memory
}

ShmBuffer::~ShmBuffer() {
  if (buffer_ != nullptr) wl_buffer_destroy(buffer_);
  if (data_ != nullptr) munmap(data_, size_);
}

}  // namespace wayland
