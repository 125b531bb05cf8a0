/*
 * Serves the desktop port on an X server by delegating over one connection and screen:
 * WindowQueries finds windows and their rectangles, HotkeyGrab holds the single registered hotkey,
 * and ScreenCapture copies pixels from the root.
 */
#include "platform/x11/X11Desktop.h"

#include "app/ports/ScreenReadError.h"

namespace x11 {

// A negative number never matches, so it too gets the first screen.
const xcb_screen_t* ScreenOf(xcb_connection_t* connection, int screenNumber) {
  auto it = xcb_setup_roots_iterator(xcb_get_setup(connection));
  const xcb_screen_t* first = it.data;
  for (int i = 0; it.rem; ++i, xcb_screen_next(&it))
    if (i == screenNumber) return it.data;
  return first;
}

// windows_, grab_ and capture_ read screen_, so it is declared, and therefore initialized, before
// them.
X11Desktop::X11Desktop(xcb_connection_t* connection, int screenNumber, std::size_t bandBytes)
    : connection_(connection),
      screen_(ScreenOf(connection, screenNumber)),
      windows_(connection, screen_),
      grab_(connection, screen_->root),
      capture_(connection, screen_, bandBytes) {}

bool X11Desktop::RegisterHotKey(int id, unsigned modifiers, std::uint8_t virtualKey) {
  // One hotkey is tracked: a new registration replaces the stored identifier.
  hotkeyId_ = id;
  return grab_.Grab(modifiers, virtualKey);
}

bool X11Desktop::UnregisterHotKey(int id) {
  // Any other identifier is refused; otherwise the result tells whether the grab was held before
  // it is released.
  if (hotkeyId_ != id) return false;
  const bool held = grab_.Held();
  grab_.Ungrab();
  hotkeyId_.reset();
  return held;
}

std::optional<int> X11Desktop::HotkeyPressed(const xcb_generic_event_t& event) {
  if (!hotkeyId_ || !grab_.StartsPress(event)) return std::nullopt;
  return hotkeyId_;
}

app::WindowHandle X11Desktop::GetActiveWindow() {
  const xcb_window_t window = windows_.ActiveTopLevel();
  // Unlike GetForegroundWindow, only a window whose _NET_WM_PID is this process counts.
  return window != XCB_WINDOW_NONE && windows_.IsOwnWindow(window) ? app::WindowHandle{window} : app::NoWindow;
}

app::WindowHandle X11Desktop::GetForegroundWindow() {
  const xcb_window_t window = windows_.ActiveTopLevel();
  return window != XCB_WINDOW_NONE ? app::WindowHandle{window} : app::NoWindow;
}

app::WindowHandle X11Desktop::GetDesktopWindow() { return screen_->root; }

app::TCaptureRegion X11Desktop::CaptureRegion(app::WindowHandle window, app::TSurface surface) {
  const auto id = static_cast<xcb_window_t>(window);
  const std::optional<gfx::TRect> bounds =
      surface == app::TSurface::Window ? windows_.FrameRect(id) : windows_.ClientRect(id);
  if (!bounds) throw app::EScreenReadError(app::WindowVanishedText);
  return {window, surface, *bounds};
}

gfx::TPixelFormat X11Desktop::ScreenPixelFormat() { return capture_.BitmapFormat(); }

void X11Desktop::CopyToBitmap(const app::TCaptureRegion& region, gfx::TBitmap& bitmap) {
  capture_.Copy(region.bounds.Left, region.bounds.Top, bitmap);
  // The pixels come from the root: had the window gone while they were read, they would
  // show what lay beneath it.
  const auto id = static_cast<xcb_window_t>(region.window);
  if (id != screen_->root && !windows_.IsViewable(id)) throw app::EScreenReadError(app::WindowVanishedText);
}

std::string X11Desktop::GetWindowText(app::WindowHandle window) {
  return windows_.Title(static_cast<xcb_window_t>(window));
}

void X11Desktop::MessageBeep() {
  // Percent 0 rings at the base volume; xcb buffers requests, so the flush sends it now.
  xcb_bell(connection_, 0);
  xcb_flush(connection_);
}

}  // namespace x11
