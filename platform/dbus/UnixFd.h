#pragma once
// File descriptors passed over D-Bus ('h').
#include <systemd/sd-bus.h>

#include "platform/dbus/Handles.h"

namespace dbus {

// Reads an 'h' at the message's current position as a descriptor of our own: the
// message keeps (and closes) its copy, the caller owns the returned one (close-on-exec).
TUniqueFd ReadUnixFd(sd_bus_message* message);

// A pipe with both ends close-on-exec; the read end non-blocking when asked.
struct TPipe {
  TUniqueFd read;
  TUniqueFd write;
};
TPipe MakePipe(bool nonBlockingRead);

}  // namespace dbus
