#pragma once
// What a wlroots compositor tells through its own IPC about its windows: the focused
// one, and any one again by its token. Screen copies cannot know windows; this can.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/ports/Desktop.h"
#include "gfx/Types.h"

namespace wayland {

// What the compositor's IPC tells of a window.
struct TIpcWindowInfo {
  app::WindowHandle token = app::NoWindow;  // the compositor's own id of the window
  gfx::TRect frame;                         // the window with its border and title bar
  gfx::TRect client;                        // the window's own content
  std::string title;                        // UTF-8, as the compositor gives it
};  // rectangles in logical desktop coordinates

class ICompositorIpc {
 public:
  virtual ~ICompositorIpc() = default;
  // The window that has the keyboard focus now, or nullopt when none has (an empty
  // workspace). Raises EWaylandError when the compositor cannot be asked.
  virtual std::optional<TIpcWindowInfo> FocusedWindow() = 0;
  // The window with this token now, or nullopt when it is gone.
  virtual std::optional<TIpcWindowInfo> FindWindow(app::WindowHandle token) = 0;
};

// One request and its whole answer over a Unix stream socket; the connection is made for
// it and closed after. Raises EWaylandError when the socket cannot be reached.
class UnixSocket {
 public:
  explicit UnixSocket(const std::string& path);
  ~UnixSocket();
  UnixSocket(const UnixSocket&) = delete;
  UnixSocket& operator=(const UnixSocket&) = delete;
  void Write(std::string_view bytes);
  // Exactly count bytes; raises EWaylandError when the peer closes before.
  std::string Read(std::size_t count);
  // Everything up to the peer's end of the stream.
  std::string ReadAll();

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace wayland
