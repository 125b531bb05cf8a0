#include "platform/x11/DisplayConnection.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace x11 {

DisplayConnection::DisplayConnection() {
  connection_ = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection_)) {
    xcb_disconnect(connection_);  // a failed connection is an object too, and must be freed
    const char* name = std::getenv("DISPLAY");
    throw std::runtime_error(std::string("cannot open the X display \"") + (name ? name : "") + "\"");
  }
}

DisplayConnection::~DisplayConnection() { xcb_disconnect(connection_); }

}  // namespace x11
