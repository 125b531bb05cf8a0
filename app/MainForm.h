#pragma once
// TfrmMain's logic, free of any toolkit: the hotkey registration, and for each press the
// capture request its controls make. The windows (ui/qt, ui/win32) forward their events
// here; the desktop and the shell are reached through the ports.
#include <optional>
#include <string>

#include "app/CaptureRequest.h"
#include "app/ports/Desktop.h"
#include "app/ports/MainWindowView.h"
#include "app/ports/Shell.h"

namespace app {

class TfrmMain {
 public:
  TfrmMain(IMainWindowView& view, IDesktop& desktop, IShell& shell);

  static constexpr int HotkeyId = 123;

  // Handlers. Errors escape them; the caller shows them (RunHandler).
  void FormCreate();
  void FormClose();
  void btnStartClick();
  void chkCtrlClick();
  void edtHotChange();
  void btnDirClick();
  void btnHelpClick();
  void WMHotKey(int id);

  // (Re)registers the hotkey from the check boxes and edtHot.
  void ApplyHotkey();
  // One hotkey press: beep, capture, name, save.
  void CaptureAndSave();

  // The capture request the controls make at this moment.
  TCaptureRequest Request() const;
  // The two halves of CaptureAndSave's request, after its beep: the capture of the chosen
  // area, and its save under the first free name, which is returned (nullopt when every
  // number is taken and nothing was saved).
  TCapture CaptureScreen();
  std::optional<std::string> SaveCapture(gfx::TBitmap& bitmap, const std::string& title);

  bool HotkeyRegistered() const { return hotkeyRegistered_; }

  // How window titles are encoded; UTF-8 unless told otherwise.
  void SetCodePage(TCodePage codePage) { codePage_ = codePage; }
  TCodePage CodePage() const { return codePage_; }

 private:
  IMainWindowView& view_;
  IDesktop& desktop_;
  IShell& shell_;
  bool hotkeyRegistered_ = false;
  TCodePage codePage_ = TCodePage::cpUTF8;
};

}  // namespace app
