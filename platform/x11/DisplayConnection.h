#pragma once
// A connection of the program's own to an X display, for the command-line capture (the
// window program uses Qt's connection instead).
#include <xcb/xcb.h>

namespace x11 {

class DisplayConnection {
 public:
  // display: the display's name, as DISPLAY gives it (null: none). Raises
  // std::runtime_error "cannot open the X display "NAME"" when there is none.
  explicit DisplayConnection(const char* display);
  ~DisplayConnection();
  DisplayConnection(const DisplayConnection&) = delete;
  DisplayConnection& operator=(const DisplayConnection&) = delete;

  xcb_connection_t* Connection() const { return connection_; }

 private:
  xcb_connection_t* connection_ = nullptr;
};

}  // namespace x11
