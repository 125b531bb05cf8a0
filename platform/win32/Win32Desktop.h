#pragma once
// The desktop port on Windows, over user32 and gdi32: the hotkey is registered on the
// main window (WM_HOTKEY arrives there), windows are asked and copied with GDI.
// No <windows.h> here: its A/W macros would rename the port's GetWindowText.
#include "app/ports/RegionCopyDesktop.h"

struct HWND__;

namespace win32 {

class Win32Desktop : public app::TRegionCopyDesktop {
 public:
  // mainWindow: the window the hotkey is registered on.
  explicit Win32Desktop(HWND__* mainWindow);

  bool RegisterHotKey(int id, unsigned modifiers, std::uint8_t virtualKey) override;
  bool UnregisterHotKey(int id) override;

  app::WindowHandle GetActiveWindow() override;
  app::WindowHandle GetForegroundWindow() override;
  app::WindowHandle GetDesktopWindow() override;
  // Window: the visible frame where the desktop compositor pads GetWindowRect with
  // invisible resize borders, else GetWindowRect. Client: GetClientRect placed on the
  // screen. Desktop: the virtual screen (every monitor).
  app::TCaptureRegion CaptureRegion(app::WindowHandle window, app::TSurface surface) override;

  gfx::TPixelFormat ScreenPixelFormat() override;
  // GetWindowDC (read from the visible frame's corner), GetDC of the client, or the
  // screen's DC read from the virtual screen's corner; BitBlt; ReleaseDC.
  void CopyToBitmap(const app::TCaptureRegion& region, gfx::TBitmap& bitmap) override;

  // GetWindowTextA into a buffer of TitleBufferBytes.
  std::string GetWindowText(app::WindowHandle window) override;
  void MessageBeep() override;

 private:
  HWND__* mainWindow_;
};

}  // namespace win32
