#include "platform/win32/Win32Desktop.h"

#include "app/ports/ScreenReadError.h"
#include "platform/win32/ScreenCopy.h"
#include "platform/win32/VirtualScreen.h"
#include "platform/win32/VisibleFrame.h"
#include "platform/win32/WindowHandles.h"

// The port's operation, not the A/W macro of <windows.h>.
#undef GetWindowText

namespace win32 {
namespace {

gfx::TRect ToTRect(const RECT& rect) {
  return {static_cast<std::int32_t>(rect.left), static_cast<std::int32_t>(rect.top),
          static_cast<std::int32_t>(rect.right), static_cast<std::int32_t>(rect.bottom)};
}

// A device context from GetDC or GetWindowDC, released on every way out.
class WindowDC {
 public:
  WindowDC(HWND window, HDC dc) : window_(window), dc_(dc) {}
  ~WindowDC() {
    if (dc_ != nullptr) ReleaseDC(window_, dc_);
  }
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  HDC Handle() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

}  // namespace

Win32Desktop::Win32Desktop(HWND mainWindow) : mainWindow_(mainWindow) {}

bool Win32Desktop::RegisterHotKey(int id, unsigned modifiers, std::uint8_t virtualKey) {
  return ::RegisterHotKey(mainWindow_, id, modifiers, virtualKey) != FALSE;
}

bool Win32Desktop::UnregisterHotKey(int id) { return ::UnregisterHotKey(mainWindow_, id) != FALSE; }

app::WindowHandle Win32Desktop::GetActiveWindow() { return ToHandle(::GetActiveWindow()); }
app::WindowHandle Win32Desktop::GetForegroundWindow() { return ToHandle(::GetForegroundWindow()); }
app::WindowHandle Win32Desktop::GetDesktopWindow() { return ToHandle(::GetDesktopWindow()); }

app::TCaptureRegion Win32Desktop::CaptureRegion(app::WindowHandle window, app::TSurface surface) {
  const HWND hwnd = ToHwnd(window);
  if (!IsWindow(hwnd)) throw app::EScreenReadError(app::WindowVanishedText);
  RECT bounds{};
  switch (surface) {
    case app::TSurface::Window: bounds = CaptureFrame(hwnd); break;
    case app::TSurface::Client:
      ::GetClientRect(hwnd, &bounds);
      MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&bounds), 2);
      break;
    case app::TSurface::Desktop: bounds = VirtualScreenRect(); break;
  }
  return {window, surface, ToTRect(bounds)};
}

gfx::TPixelFormat Win32Desktop::ScreenPixelFormat() { return win32::ScreenPixelFormat(); }

void Win32Desktop::CopyToBitmap(const app::TCaptureRegion& region, gfx::TBitmap& bitmap) {
  const HWND hwnd = ToHwnd(region.window);
  POINT origin{0, 0};
  HDC dc = nullptr;
  HWND dcOwner = hwnd;
  if (region.surface == app::TSurface::Desktop) {
    // The screen's device context spans every monitor in screen coordinates.
    origin = {region.bounds.Left, region.bounds.Top};
    dcOwner = nullptr;
    dc = GetDC(nullptr);
  } else if (region.surface == app::TSurface::Window) {
    // The window DC's origin is GetWindowRect's corner; the visible frame lies inside it
    // by the width of the invisible borders, which moving the window does not change.
    RECT whole{};
    ::GetWindowRect(hwnd, &whole);
    const RECT frame = CaptureFrame(hwnd);
    origin = {frame.left - whole.left, frame.top - whole.top};
    dc = GetWindowDC(hwnd);
  } else {
    dc = GetDC(hwnd);
  }
  if (dc == nullptr) {
    if (!IsWindow(hwnd)) throw app::EScreenReadError(app::WindowVanishedText);
    throw app::EScreenReadError(app::ScreenReadFailedText);
  }
  const WindowDC source(dcOwner, dc);
  if (!CopyFromDC(source.Handle(), origin.x, origin.y, bitmap)) throw app::EScreenReadError(app::ScreenReadFailedText);
  if (!IsWindow(hwnd)) throw app::EScreenReadError(app::WindowVanishedText);
}

std::string Win32Desktop::GetWindowText(app::WindowHandle window) {
  char buffer[app::TitleBufferBytes] = {};
  const int length = ::GetWindowTextA(ToHwnd(window), buffer, static_cast<int>(app::TitleBufferBytes));
  return std::string(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
}

void Win32Desktop::MessageBeep() { ::MessageBeep(0); }

}  // namespace win32
