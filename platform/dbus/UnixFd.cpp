#include "platform/dbus/UnixFd.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dbus/Error.h"

namespace dbus {

TUniqueFd ReadUnixFd(sd_bus_message* message) {
  int borrowed = -1;
  Check(sd_bus_message_read_basic(message, SD_BUS_TYPE_UNIX_FD, &borrowed), "cannot read a file descriptor");
  const int own = ::fcntl(borrowed, F_DUPFD_CLOEXEC, 3);
  if (own < 0) Check(-errno, "cannot keep a file descriptor");
  return TUniqueFd(own);
}

TPipe MakePipe(bool nonBlockingRead) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) Check(-errno, "cannot make a pipe");
  TPipe pipe{TUniqueFd(ends[0]), TUniqueFd(ends[1])};
  if (nonBlockingRead && ::fcntl(ends[0], F_SETFL, O_NONBLOCK) != 0) Check(-errno, "cannot make a pipe");
  return pipe;
}

}  // namespace dbus
