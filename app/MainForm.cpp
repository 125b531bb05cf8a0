#include "app/MainForm.h"

#include <cstdint>

#include "output/CaptureFile.h"
#include "app/HotkeyKey.h"
#include "app/gui_benri.h"
#include "text/Catalogue.h"

namespace app {
namespace {

constexpr text::Text FolderChooserTitle{"window.folderChooser"};

// The part of the target window each area captures.
TSurface SurfaceOf(CaptureArea area) {
  switch (area) {
    case caActiveWindow: return TSurface::Window;
    case caActiveClient: return TSurface::Client;
    case caDesktop: return TSurface::Desktop;
  }
  return TSurface::Window;
}

}  // namespace

std::string CandidateName(const std::string& folder, int number, const std::string& nameTitle,
                          std::string_view extension) {
  return folder + std::to_string(number) + "-" + nameTitle + std::string(extension);
}

std::string NameTitle(std::string_view title, TCodePage codePage, std::string_view extension) {
  const std::size_t fixedBytes = std::to_string(MaxCaptureNumber).size() + 1 + extension.size();
  const std::size_t room = MaxFileNameBytes > fixedBytes ? MaxFileNameBytes - fixedBytes : 0;
  return SanitizeTitle(title, codePage, room);
}

TfrmMain::TfrmMain(IMainWindowView& view, IDesktop& desktop, IShell& shell)
    : view_(view), desktop_(desktop), shell_(shell) {}

void TfrmMain::FormCreate() {
  hotkeyRegistered_ = false;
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
  if (chosen) view_.SetEdtDir(WithTrailingDelimiter(*chosen));
}

void TfrmMain::btnHelpClick() { ShellOpen(shell_, GetReadMePath(shell_)); }

void TfrmMain::WMHotKey(int id) {
  if (id == HotkeyId) CaptureAndSave();
}

void TfrmMain::ApplyHotkey() {
  if (hotkeyRegistered_) desktop_.UnregisterHotKey(HotkeyId);
  hotkeyRegistered_ = true;

  unsigned modifiers = 0;
  if (view_.chkCtrl()) modifiers += MOD_CONTROL;
  if (view_.chkShift()) modifiers += MOD_SHIFT;
  if (view_.chkAlt()) modifiers += MOD_ALT;
  if (view_.chkWin()) modifiers += MOD_WIN;

  const std::optional<std::uint8_t> key = HotkeyVirtualKey(view_.edtHot());
  if (!key) {
    // A character that names no key is refused in the field, never registered as a key
    // nobody typed.
    view_.ShowHotkeyOutcome({/*refused=*/true, HotkeyNoKeyText.Str()});
    return;
  }
  desktop_.RegisterHotKey(HotkeyId, modifiers, *key);
}

void TfrmMain::CaptureAndSave() {
  desktop_.MessageBeep();  // first, before anything is captured
  TCapture capture = CaptureScreen();
  SaveCapture(*capture.bitmap, capture.title);
}

TCapture TfrmMain::CaptureScreen() {
  TCapture capture;
  const CaptureArea area = view_.radioArea();

  WindowHandle target = NoWindow;
  if (area == caDesktop) {
    target = desktop_.GetDesktopWindow();
  } else {
    target = desktop_.GetActiveWindow();
    if (target == NoWindow) target = desktop_.GetForegroundWindow();
    if (target == NoWindow) target = desktop_.GetDesktopWindow();
  }

  TSurfaceCapture surface = desktop_.CaptureSurface(target, SurfaceOf(area));
  capture.bitmap = surface.bitmap ? std::move(surface.bitmap) : std::make_unique<gfx::TBitmap>();
  if (area != caDesktop) capture.title = CaptureTitle(surface.title, codePage_, TitleBufferBytes - 1);
  if (capture.title.empty()) capture.title = DesktopName(codePage_);
  return capture;
}

std::optional<std::string> TfrmMain::SaveCapture(gfx::TBitmap& bitmap, const std::string& title) {
  const OutputFormat format = view_.radioFormat();
  const std::string_view extension = output::FormatExtension(format);
  std::string folder;
  std::string nameTitle;
  if (view_.radioSave() == smDesktop) {
    folder = GetDesktopPath(shell_);
    nameTitle = NameTitle(title, codePage_, extension);
  } else {
    folder = view_.edtDir();  // taken as typed: no separator is added
  }

  for (int number = 1; number <= MaxCaptureNumber; ++number) {
    const std::string candidate = CandidateName(folder, number, nameTitle, extension);
    if (output::CaptureNameTaken(candidate)) continue;
    // Someone may take the name between the test and the creation: then try the next one.
    if (output::SaveBitmapAsNewFile(bitmap, format, candidate) == output::TNewFileResult::nfSaved) return candidate;
  }
  // Every number is taken: nothing is saved and nothing is reported.
  return std::nullopt;
}

}  // namespace app
