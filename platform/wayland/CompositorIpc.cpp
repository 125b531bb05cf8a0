/*
 * Wraps a Unix stream socket with blocking writes and reads. Each retries when interrupted and
 * raises EWaylandError when it fails. The constructor connects at once, so a constructed
 * UnixSocket holds an open descriptor until it is destroyed. Read waits for an exact byte count,
 * and ReadAll reads until the peer closes.
 */
#include "platform/wayland/CompositorIpc.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/wayland/WaylandConnection.h"

namespace wayland {

UnixSocket::UnixSocket(const std::string& path) : path_(path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path must hold the path and its terminating zero, hence the >= test. The memcpy copies
  // size()+1 bytes so the zero is included.
  if (path.size() >= sizeof address.sun_path) throw EWaylandError("the compositor's socket path is too long: " + path);
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  // SOCK_CLOEXEC keeps the descriptor out of child processes.
  fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0 || connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    // errno is saved before close can overwrite it.
    const std::string reason = std::strerror(errno);
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    throw EWaylandError("cannot reach the compositor's socket " + path + ": " + reason);
  }
}

UnixSocket::~UnixSocket() {
  if (fd_ >= 0) close(fd_);
}

void UnixSocket::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL makes a closed peer return an error instead of raising SIGPIPE.
    const ssize_t sent = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) throw EWaylandError("cannot write to the compositor's socket " + path_ + ": " + std::strerror(errno));
    // send may accept only part of the bytes, so the loop carries on with the rest.
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
}

std::string UnixSocket::Read(std::size_t count) {
  std::string bytes(count, '\0');
  std::size_t have = 0;
  while (have < count) {
    const ssize_t got = read(fd_, bytes.data() + have, count - have);
    if (got < 0 && errno == EINTR) continue;
    // A zero read before count bytes have arrived means the peer closed early.
    if (got <= 0) throw EWaylandError("the compositor's socket " + path_ + " closed in the middle of an answer");
    have += static_cast<std::size_t>(got);
  }
  return bytes;
}

std::string UnixSocket::ReadAll() {
  std::string bytes;
  char chunk[65536];
  for (;;) {
    const ssize_t got = read(fd_, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw EWaylandError("cannot read the compositor's socket " + path_ + ": " + std::strerror(errno));
    // At end of stream, returns whatever arrived, which may be empty.
    if (got == 0) return bytes;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
}

}  // namespace wayland
