#pragma once
// TfrmMain's logic, free of any toolkit: the hotkey registration, the capture of one
// press, its file name and the save. The windows (ui/qt, ui/win32) forward their events
// here, and vantora-shot drives one capture through it; the desktop and the shell are
// reached through the ports.
#include <memory>
#include <optional>
#include <string>

#include "app/SanitizeTitle.h"
#include "app/ports/Desktop.h"
#include "app/ports/MainWindowView.h"
#include "app/ports/Shell.h"
#include "gfx/Bitmap.h"

namespace app {

// The longest file name (last path component) the file system takes.
inline constexpr std::size_t MaxFileNameBytes = 255;
// The largest number a capture name may carry.
inline constexpr int MaxCaptureNumber = 9999;

// folder + decimal number + "-" + title + extension.
std::string CandidateName(const std::string& folder, int number, const std::string& nameTitle,
                          std::string_view extension);

// The part of a capture name taken from a window title: filtered, then shortened so that
// the longest name (number 9999, "-", extension) still fits MaxFileNameBytes, and where
// the system limits whole paths (maxPathBytes, 0 for none), so that the folder of
// folderBytes and that name fit it too.
std::string NameTitle(std::string_view title, TCodePage codePage, std::string_view extension,
                      std::size_t folderBytes = 0, std::size_t maxPathBytes = 0);

// What the first half of a press produced: the pixels and the title for the name.
struct TCapture {
  std::unique_ptr<gfx::TBitmap> bitmap;
  std::string title;
};

class TfrmMain {
 public:
  TfrmMain(IMainWindowView& view, IDesktop& desktop, IShell& shell);

  static constexpr int HotkeyId = 123;

  // Handlers. Errors escape them; the caller shows them (THandlerErrors).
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

  // The two halves of CaptureAndSave, after its beep: the capture of the chosen area, and
  // its save under the first free name, which is returned (nullopt when every number
  // is taken and nothing was saved).
  TCapture CaptureScreen();
  std::optional<std::string> SaveCapture(gfx::TBitmap& bitmap, const std::string& title);

  bool HotkeyRegistered() const { return hotkeyRegistered_; }

  // The longest whole path the system's file calls take, in bytes; 0 (the default) when
  // only the file name is limited. Windows' A calls take MAX_PATH - 1 characters, none of
  // them shorter than a byte.
  void SetMaxPathBytes(std::size_t bytes) { maxPathBytes_ = bytes; }

  // How window titles are encoded; UTF-8 unless told otherwise.
  void SetCodePage(TCodePage codePage) { codePage_ = codePage; }
  TCodePage CodePage() const { return codePage_; }

 private:
  IMainWindowView& view_;
  IDesktop& desktop_;
  IShell& shell_;
  bool hotkeyRegistered_ = false;
  TCodePage codePage_ = TCodePage::cpUTF8;
  std::size_t maxPathBytes_ = 0;
};

}  // namespace app
