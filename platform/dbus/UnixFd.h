#pragma once
// File descriptors to pass over D-Bus ('h'): a pipe whose write end goes with a call.
#include "platform/dbus/Handles.h"

namespace dbus {

// A pipe with both ends close-on-exec; the read end non-blocking when asked.
struct TPipe {
  TUniqueFd read;
  TUniqueFd write;
};
TPipe MakePipe(bool nonBlockingRead);

}  // namespace dbus
