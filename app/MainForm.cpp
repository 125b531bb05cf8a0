/*
 * Runs the main window's events against the desktop and shell ports. Start and every hotkey
 * control change re-register HotkeyId from the current check boxes and key field, unregistering
 * the previous one first. A hotkey message with that id beeps, then captures and saves with a
 * request read fresh from the controls.
 */
#include "app/MainForm.h"

#include <cstdint>

#include "app/HotkeyKey.h"
#include "app/gui_benri.h"
#include "text/Catalogue.h"

namespace app {
namespace {

constexpr text::Text FolderChooserTitle{"window.folderChooser"};

}  // namespace

TfrmMain::TfrmMain(IMainWindowView& view, IDesktop& desktop, IShell& shell)
    : view_(view), desktop_(desktop), shell_(shell) {}

void TfrmMain::FormCreate() {
  hotkeyRegistered_ = false;
  // The starting folder is the desktop's, ending in the separator.
  view_.SetEdtDir(GetDesktopPath(shell_));
}

void TfrmMain::FormClose() {
  if (hotkeyRegistered_) desktop_.UnregisterHotKey(HotkeyId);
}

void TfrmMain::btnStartClick() {
  ApplyHotkey();
  view_.Minimize();
}

void TfrmMain::chkCtrlClick() { ApplyHotkey(); }

void TfrmMain::edtHotChange() { ApplyHotkey(); }

void TfrmMain::btnDirClick() {
  const std::optional<std::string> chosen = shell_.BrowseForFolder(FolderChooserTitle.Str());
  // A cancelled chooser leaves the field as it was.
  if (chosen) view_.SetEdtDir(WithTrailingDelimiter(*chosen));
}

void TfrmMain::btnHelpClick() { ShellOpen(shell_, GetReadMePath(shell_)); }

void TfrmMain::WMHotKey(int id) {
  if (id == HotkeyId) CaptureAndSave();
}

void TfrmMain::ApplyHotkey() {
  if (hotkeyRegistered_) desktop_.UnregisterHotKey(HotkeyId);
  hotkeyRegistered_ = true;

  // The flags are distinct bits, so the sum is a bitwise OR: Ctrl with Alt gives 2 + 1 = 3.
  unsigned modifiers = 0;
  if (view_.chkCtrl()) modifiers += ModifierControl;
  if (view_.chkShift()) modifiers += ModifierShift;
  if (view_.chkAlt()) modifiers += ModifierAlt;
  if (view_.chkWin()) modifiers += ModifierWin;

  const std::optional<std::uint8_t> key = HotkeyVirtualKey(view_.edtHot());
  if (!key) {
    // A character that names no key is refused in the field, never registered as a key
    // nobody typed.
    view_.ShowHotkeyOutcome({/*refused=*/true, HotkeyNoKeyText.Str()});
    return;
  }
  // The result is not used here. A wrapping desktop such as THotkeyStateDesktop shows the outcome
  // on the field.
  desktop_.RegisterHotKey(HotkeyId, modifiers, *key);
}

void TfrmMain::CaptureAndSave() {
  desktop_.MessageBeep();  // first, before anything is captured
  RunCaptureRequest(Request(), desktop_, shell_, codePage_);
}

TCaptureRequest TfrmMain::Request() const {
  // The folder as typed; the save gives an existing folder its separator (FolderOfNames).
  return {view_.radioArea(), view_.radioSave(), view_.edtDir(), view_.radioFormat(), maxPathBytes_};
}

TCapture TfrmMain::CaptureScreen() { return TakeCapture(desktop_, view_.radioArea(), codePage_); }

std::optional<std::string> TfrmMain::SaveCapture(gfx::TBitmap& bitmap, const std::string& title) {
  return app::SaveCapture(Request(), shell_, bitmap, title, codePage_);
}

}  // namespace app
