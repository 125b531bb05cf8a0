#include "platform/win32/Win32Desktop.h"

#include "app/ports/ScreenReadError.h"
#include "platform/win32/CaptureTarget.h"
#include "platform/win32/HotkeyRegistration.h"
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

// A device context from GetDC, released on every way out.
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
  const std::optional<app::THotkeyOutcome> systemKey = SystemKeyOutcome(virtualKey);
  const bool accepted =
      !(systemKey && systemKey->refused) && RegisterWithoutRepeat(&::RegisterHotKey, mainWindow_, id, modifiers, virtualKey);
  // A refused F12 says why; a Print Screen the system took carries its note.
  if (systemKey && listener_ && (systemKey->refused || accepted)) listener_(*systemKey);
  return accepted;
}

bool Win32Desktop::UnregisterHotKey(int id) { return ::UnregisterHotKey(mainWindow_, id) != FALSE; }

app::WindowHandle Win32Desktop::GetActiveWindow() { return ToHandle(CaptureTarget(::GetActiveWindow())); }
app::WindowHandle Win32Desktop::GetForegroundWindow() { return ToHandle(CaptureTarget(::GetForegroundWindow())); }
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
  // Every area is read from the screen's device context, which spans every monitor in
  // screen coordinates: with the desktop compositor a window's own device context holds
  // only what it drew with GDI (GPU-drawn windows would come out black).
  HDC dc = GetDC(nullptr);
  if (dc == nullptr) throw app::EScreenReadError(app::ScreenReadFailedText);
  const WindowDC source(nullptr, dc);
  if (!CopyFromDC(source.Handle(), region.bounds.Left, region.bounds.Top, bitmap))
    throw app::EScreenReadError(app::ScreenReadFailedText);
  // Had the window gone while its pixels were read, they would show what lay beneath it.
  if (region.surface != app::TSurface::Desktop && !IsWindow(hwnd))
    throw app::EScreenReadError(app::WindowVanishedText);
}

std::string Win32Desktop::GetWindowText(app::WindowHandle window) {
  char buffer[app::TitleBufferBytes] = {};
  const int length = ::GetWindowTextA(ToHwnd(window), buffer, static_cast<int>(app::TitleBufferBytes));
  return std::string(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
}

void Win32Desktop::MessageBeep() { ::MessageBeep(0); }

}  // namespace win32
