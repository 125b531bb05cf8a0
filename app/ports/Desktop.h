#pragma once
// What the capture logic needs of the desktop: one global hotkey, the windows to
// capture, one capture of a surface (its pixels and the window's title), and the beep.
// platform/x11 implements it on an X server, platform/win32 through user32 and gdi32,
// platform/kwin, platform/wayland (wlroots) and platform/portal on Wayland desktops,
// platform/null with no display; tests use a fake.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "gfx/Bitmap.h"
#include "gfx/PixelFormat.h"
#include "gfx/Types.h"

namespace app {

using WindowHandle = std::uint64_t;
constexpr WindowHandle NoWindow = 0;
// The handles of the desktops that name no window themselves (KWin, the portal, the
// wlroots road): the whole desktop, and the window the user works in as the compositor
// finds it when it captures. At the top of the range, far from any window id.
constexpr WindowHandle DesktopToken = ~WindowHandle{0};
constexpr WindowHandle ActiveWindowToken = ~WindowHandle{0} - 1;

// Modifier flags of a hotkey registration. Their values are RegisterHotKey's, so the
// Windows desktop passes them on unchanged (platform/win32 checks that).
enum : unsigned { ModifierAlt = 1, ModifierControl = 2, ModifierShift = 4, ModifierWin = 8 };

// Which part of a window a capture covers, and so which rectangle of the screen sizes the
// bitmap and gives the pixels (Win32 calls in brackets; the pixels always come from the
// screen's device context, so they are what the user sees there):
//   Window   the whole window, frame and title bar included
//            [the visible frame, DWMWA_EXTENDED_FRAME_BOUNDS, else GetWindowRect]
//   Client   the client area [GetClientRect mapped to the screen]
//   Desktop  the whole desktop, for the desktop window [the virtual screen]
enum class TSurface { Window, Client, Desktop };

// One answer about the part of the screen a capture covers. The same answer sizes the
// bitmap and drives the copy, so a window that moves in between cannot give a size from
// one place and pixels from another.
struct TCaptureRegion {
  WindowHandle window = NoWindow;
  TSurface surface = TSurface::Window;
  // The surface on the screen, in screen coordinates: its top-left corner is the origin
  // the copy reads from (for Client the client area's corner, not the window's).
  gfx::TRect bounds;

  // The bitmap's size: right - left and bottom - top, never negative.
  int Width() const { return Extent(bounds.Left, bounds.Right); }
  int Height() const { return Extent(bounds.Top, bounds.Bottom); }

 private:
  static int Extent(std::int32_t from, std::int32_t to) {
    const std::int64_t extent = static_cast<std::int64_t>(to) - from;
    return static_cast<int>(std::clamp<std::int64_t>(extent, 0, std::numeric_limits<int>::max()));
  }
};

// One capture of a surface: its pixels and the window's title.
struct TSurfaceCapture {
  // Sized to the surface: pf24bit on the Linux roads (a picture with alpha laid over
  // black, the one rule of gfx/PixelRows.h), the screen's depth on Windows.
  std::unique_ptr<gfx::TBitmap> bitmap;
  // The window's title in the code page of the program's titles, as the platform gives
  // it; empty for TSurface::Desktop. It may hold zero bytes or end inside a character:
  // the caller keeps what comes before the first zero byte and cuts it at a character
  // boundary (CaptureTitle).
  std::string title;
};

// The buffer a platform reads a window title into (the title keeps at most one byte less).
inline constexpr std::size_t TitleBufferBytes = 1024;

// How a hotkey registration came out, as the window's hotkey field shows it: refused or
// bound, and the tooltip that says why or which key the desktop chose (empty: the field's
// usual tooltip); or pending, while the desktop has not answered yet (it may ask the user).
struct THotkeyOutcome {
  bool refused = false;
  std::string tooltip;
  bool pending = false;
};
using THotkeyOutcomeListener = std::function<void(const THotkeyOutcome&)>;

class IDesktop {
 public:
  virtual ~IDesktop() = default;

  // True when the system took the registration. The capture logic goes on either way (a
  // refusal is silent there); the Qt window marks a refused combination in its hotkey field.
  virtual bool RegisterHotKey(int id, unsigned modifiers, std::uint8_t virtualKey) = 0;
  virtual bool UnregisterHotKey(int id) = 0;
  // Where a desktop that knows more about a registration than RegisterHotKey's result
  // reports it, during the call or later: pending, bound with the key it chose, or refused
  // (a desktop without global shortcuts says how to bind one instead). Desktops with
  // nothing to add ignore it.
  virtual void SetHotkeyOutcomeListener(THotkeyOutcomeListener) {}

  // The active window of this program, or NoWindow when another program is in front.
  virtual WindowHandle GetActiveWindow() = 0;
  // The window the user works in, or NoWindow.
  virtual WindowHandle GetForegroundWindow() = 0;
  // The whole desktop.
  virtual WindowHandle GetDesktopWindow() = 0;

  // One capture of the window's surface, asked once per capture: its pixels and, for
  // Window and Client, the window's title. A window that no longer exists raises
  // EScreenReadError (WindowVanishedText); a read that fails raises EScreenReadError with
  // the text the user reads: the caller never gets a picture with parts missing.
  virtual TSurfaceCapture CaptureSurface(WindowHandle window, TSurface surface) = 0;

  virtual void MessageBeep() = 0;
};

}  // namespace app
