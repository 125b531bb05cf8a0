#pragma once
// The desktop port as either window sees it: every call goes to the real desktop, and the
// outcome of each hotkey registration is shown on the hotkey field, so a combination the
// system refuses (another program holds it, or the key has no key code) never looks like
// success.
#include <functional>

#include "app/ports/Desktop.h"

namespace app {

class THotkeyStateDesktop : public IDesktop {
 public:
  // show(outcome) after every registration: the desktop's own reports when it gives them
  // (pending, bound or refused, with a tooltip; later ones too), else refused or bound by
  // RegisterHotKey's result.
  THotkeyStateDesktop(app::IDesktop& desktop, app::THotkeyOutcomeListener show);
  ~THotkeyStateDesktop() override { desktop_.SetHotkeyOutcomeListener({}); }
  THotkeyStateDesktop(const THotkeyStateDesktop&) = delete;
  THotkeyStateDesktop& operator=(const THotkeyStateDesktop&) = delete;

  bool RegisterHotKey(int id, unsigned modifiers, std::uint8_t virtualKey) override;
  bool UnregisterHotKey(int id) override { return desktop_.UnregisterHotKey(id); }
  void SetHotkeyOutcomeListener(app::THotkeyOutcomeListener) override {}  // the window's is set already

  app::WindowHandle GetActiveWindow() override { return desktop_.GetActiveWindow(); }
  app::WindowHandle GetForegroundWindow() override { return desktop_.GetForegroundWindow(); }
  app::WindowHandle GetDesktopWindow() override { return desktop_.GetDesktopWindow(); }
  app::TSurfaceCapture CaptureSurface(app::WindowHandle window, app::TSurface surface) override {
    return desktop_.CaptureSurface(window, surface);
  }
  void MessageBeep() override { desktop_.MessageBeep(); }

 private:
  app::IDesktop& desktop_;
  app::THotkeyOutcomeListener show_;
  bool reported_ = false;  // the desktop reported the registration under way itself
};

}  // namespace app
