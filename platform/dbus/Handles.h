#pragma once
// Owning handles for sd-bus objects and for file descriptors: each frees its object when
// it goes out of scope, so no way out of a call leaks a connection, message or match.
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <memory>
#include <utility>

namespace dbus {

struct BusRelease {
  // Sends what is still queued, then closes: a call's last message is never dropped.
  void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
struct MessageRelease {
  void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};
struct SlotRelease {
  // Unreferencing a slot we hold also ends the match or pending call it stands for.
  void operator()(sd_bus_slot* slot) const { sd_bus_slot_unref(slot); }
};

using TBusHandle = std::unique_ptr<sd_bus, BusRelease>;
using TMessage = std::unique_ptr<sd_bus_message, MessageRelease>;
using TSlot = std::unique_ptr<sd_bus_slot, SlotRelease>;

// A file descriptor that this object closes.
class TUniqueFd {
 public:
  TUniqueFd() = default;
  explicit TUniqueFd(int fd) : fd_(fd) {}
  TUniqueFd(TUniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  TUniqueFd& operator=(TUniqueFd&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.fd_, -1));
    return *this;
  }
  TUniqueFd(const TUniqueFd&) = delete;
  TUniqueFd& operator=(const TUniqueFd&) = delete;
  ~TUniqueFd() { Reset(); }

  int Get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  void Reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

}  // namespace dbus
