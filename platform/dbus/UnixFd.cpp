/*
 * Makes the pipe whose ends are passed over D-Bus.
 */
#include "platform/dbus/UnixFd.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dbus/Error.h"

namespace dbus {

TPipe MakePipe(bool nonBlockingRead) {
  int ends[2];
  // Check(-errno) raises with the system text.
  if (::pipe2(ends, O_CLOEXEC) != 0) Check(-errno, "cannot make a pipe");
  // Wrapped before fcntl, so a failure there closes both ends.
  TPipe pipe{TUniqueFd(ends[0]), TUniqueFd(ends[1])};
  if (nonBlockingRead && ::fcntl(ends[0], F_SETFL, O_NONBLOCK) != 0) Check(-errno, "cannot make a pipe");
  return pipe;
}

}  // namespace dbus
