#pragma once
// The desktop on KDE Plasma's Wayland session: every capture through KWin's screenshot
// service. The handles are tokens: KWin captures "the active window" itself, so the
// program never names a window. KWin binds no hotkey for programs: a registration is
// refused with the words on how to bind vantora-shot in the desktop's settings (the portal's
// GlobalShortcuts binds it where the session has them).
#include <chrono>

#include "app/ports/Desktop.h"
#include "platform/dbus/Bus.h"
#include "platform/kwin/ScreenShot2.h"

namespace kwin {

class TKWinDesktop : public app::IDesktop {
 public:
  // A window capture with no window open may never be answered: this long, then the message.
  static constexpr std::chrono::milliseconds DefaultTimeout{5000};

  // bus: the session bus KWin is on, which must outlive the desktop.
  explicit TKWinDesktop(const dbus::TBus& bus, std::chrono::milliseconds timeout = DefaultTimeout)
      : screenShot_(bus, timeout) {}
  TKWinDesktop(dbus::TBus&&, std::chrono::milliseconds = DefaultTimeout) = delete;  // a connection nobody keeps

  bool RegisterHotKey(int, unsigned, std::uint8_t) override;
  bool UnregisterHotKey(int) override { return false; }
  void SetHotkeyOutcomeListener(app::THotkeyOutcomeListener listener) override { listener_ = std::move(listener); }

  // The program's own window is never the one a press captures.
  app::WindowHandle GetActiveWindow() override { return app::NoWindow; }
  app::WindowHandle GetForegroundWindow() override { return app::ActiveWindowToken; }
  app::WindowHandle GetDesktopWindow() override { return app::DesktopToken; }

  // Desktop: the workspace, all screens. Window: the active window with its frame and
  // without KWin's shadow margins. Client: its client area. The title is KWin's caption.
  app::TSurfaceCapture CaptureSurface(app::WindowHandle window, app::TSurface surface) override;

  // The compositor offers programs no bell.
  void MessageBeep() override {}

 private:
  std::unique_ptr<gfx::TBitmap> TakeBitmap(TRawImage& image, const gfx::TRect& crop);
  std::unique_ptr<gfx::TBitmap> TakeWhole(TRawImage& image);

  TScreenShot2 screenShot_;
  app::THotkeyOutcomeListener listener_;
};

}  // namespace kwin
