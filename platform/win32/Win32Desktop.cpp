#include "platform/win32/Win32Desktop.h"

#include <vector>

#include "platform/win32/ScreenCopy.h"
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

gfx::TRect Win32Desktop::GetWindowRect(app::WindowHandle window) { return ToTRect(CaptureFrame(ToHwnd(window))); }

gfx::TRect Win32Desktop::GetClientRect(app::WindowHandle window) {
  RECT rect{};
  ::GetClientRect(ToHwnd(window), &rect);
  return ToTRect(rect);
}

gfx::TPixelFormat Win32Desktop::ScreenPixelFormat() { return win32::ScreenPixelFormat(); }

void Win32Desktop::CopyToBitmap(app::WindowHandle window, app::TSurface surface, gfx::TBitmap& bitmap) {
  const HWND hwnd = ToHwnd(window);
  if (surface == app::TSurface::Client) {
    WindowDC source(hwnd, GetDC(hwnd));
    CopyFromDC(source.Handle(), 0, 0, bitmap);
    return;
  }
  // The window DC's origin is the corner of GetWindowRect; the capture starts at the
  // visible frame's corner inside it.
  RECT whole{};
  ::GetWindowRect(hwnd, &whole);
  const RECT frame = CaptureFrame(hwnd);
  WindowDC source(hwnd, GetWindowDC(hwnd));
  CopyFromDC(source.Handle(), frame.left - whole.left, frame.top - whole.top, bitmap);
}

std::string Win32Desktop::GetWindowText(app::WindowHandle window, std::size_t maxCount) {
  std::vector<char> buffer(maxCount + 1, '\0');
  const int length = ::GetWindowTextA(ToHwnd(window), buffer.data(), static_cast<int>(maxCount));
  return std::string(buffer.data(), length > 0 ? static_cast<std::size_t>(length) : 0);
}

void Win32Desktop::MessageBeep() { ::MessageBeep(0); }

}  // namespace win32
