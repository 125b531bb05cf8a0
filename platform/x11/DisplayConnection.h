#pragma once
// A connection of the program's own to the X display that $DISPLAY names, for the
// command-line capture (the window program uses Qt's connection instead).
#include <xcb/xcb.h>

namespace x11 {

class DisplayConnection {
 public:
  // Raises std::runtime_error "cannot open the X display "NAME"" when there is none.
  DisplayConnection();
  ~DisplayConnection();
  DisplayConnection(const DisplayConnection&) = delete;
  DisplayConnection& operator=(const DisplayConnection&) = delete;

  xcb_connection_t* Connection() const { return connection_; }
  // The screen $DISPLAY picks (":0.1" is screen 1).
  int ScreenNumber() const { return screenNumber_; }

 private:
  xcb_connection_t* connection_ = nullptr;
  int screenNumber_ = 0;
};

}  // namespace x11
