#include "platform/x11/DisplayConnection.h"

#include <stdexcept>
#include <string>

namespace x11 {

DisplayConnection::DisplayConnection(const char* display) {
  // Null would send xcb to the process's own DISPLAY; an empty name opens none.
  connection_ = xcb_connect(display != nullptr ? display : "", nullptr);
  if (xcb_connection_has_error(connection_)) {
    xcb_disconnect(connection_);  // a failed connection is an object too, and must be freed
    throw std::runtime_error(std::string("cannot open the X display \"") + (display ? display : "") + "\"");
  }
}

DisplayConnection::~DisplayConnection() { xcb_disconnect(connection_); }

}  // namespace x11
