#pragma once
// The desktop port on Windows, over user32 and gdi32: the hotkey is registered on the
// main window (WM_HOTKEY arrives there), windows are asked and copied with GDI.
// No <windows.h> here: its A/W macros would rename the port's GetWindowText.
#include <utility>

#include "app/ports/RegionCopyDesktop.h"

struct HWND__;

namespace win32 {

class Win32Desktop : public app::TRegionCopyDesktop {
 public:
  // mainWindow: the window the hotkey is registered on.
  explicit Win32Desktop(HWND__* mainWindow);

  // With MOD_NOREPEAT: a held combination is one press, not one per auto-repeat. F12 is
  // refused without asking and Print Screen registered with a note (SystemKeyOutcome),
  // both told to the outcome listener.
  bool RegisterHotKey(int id, unsigned modifiers, std::uint8_t virtualKey) override;
  void SetHotkeyOutcomeListener(app::THotkeyOutcomeListener listener) override { listener_ = std::move(listener); }
  bool UnregisterHotKey(int id) override;

  // Both give NoWindow for a window that cannot be captured (minimised, hidden or
  // cloaked), so the capture goes on down its chain of targets.
  app::WindowHandle GetActiveWindow() override;
  app::WindowHandle GetForegroundWindow() override;
  app::WindowHandle GetDesktopWindow() override;
  // Window: the visible frame where the desktop compositor pads GetWindowRect with
  // invisible resize borders, else GetWindowRect. Client: GetClientRect placed on the
  // screen. Desktop: the virtual screen (every monitor).
  app::TCaptureRegion CaptureRegion(app::WindowHandle window, app::TSurface surface) override;

  gfx::TPixelFormat ScreenPixelFormat() override;
  // Every area from the screen's DC (GetDC(nullptr)) at the region's corner in screen
  // coordinates, with SRCCOPY | CAPTUREBLT: the picture is what the user sees there,
  // layered windows and windows on top of the target included.
  void CopyToBitmap(const app::TCaptureRegion& region, gfx::TBitmap& bitmap) override;

  // GetWindowTextA into a buffer of TitleBufferBytes.
  std::string GetWindowText(app::WindowHandle window) override;
  void MessageBeep() override;

 private:
  HWND__* mainWindow_;
  app::THotkeyOutcomeListener listener_;
};

}  // namespace win32
