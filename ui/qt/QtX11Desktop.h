#pragma once
// The X11 desktop inside the Qt program. The hotkey's key presses arrive as X events on
// the connection Qt already holds; a native event filter on the application picks them
// out and hands them on as hotkey messages. This header names no X11 type beyond the
// connection's opaque struct, so the Qt side includes no X11 or xcb header.
#include <functional>
#include <memory>

#include "app/ports/Desktop.h"

struct xcb_connection_t;

namespace x11 {
class X11Desktop;
}  // namespace x11

namespace ui {

class QtX11Desktop {
 public:
  // connection: Qt's own X connection (not null); display: the DISPLAY text, whose screen
  // number (":0.1" is screen 1) picks the desktop. postHotKey receives the identifier of
  // each press from inside Qt's event dispatch: it must only queue the press.
  QtX11Desktop(xcb_connection_t* connection, const char* display, std::function<void(int)> postHotKey);
  ~QtX11Desktop();
  QtX11Desktop(const QtX11Desktop&) = delete;
  QtX11Desktop& operator=(const QtX11Desktop&) = delete;

  app::IDesktop& Desktop();

 private:
  class HotkeyEventFilter;
  std::unique_ptr<x11::X11Desktop> desktop_;
  std::unique_ptr<HotkeyEventFilter> filter_;
};

}  // namespace ui
