#pragma once
// The shell port on Windows: special folders, the program's own file, ShellExecuteW and
// the shell's folder browser. Paths are bytes of the ANSI code page.
#include "app/ports/Shell.h"

#include <windows.h>

#include <shlobj.h>

namespace win32 {

// The shell's folder browser (SHBrowseForFolderW); tests put a fake in its place.
using BrowseForFolderCall = LPITEMIDLIST(WINAPI*)(LPBROWSEINFOW);

class Win32Shell : public app::IShell {
 public:
  // owner: the window that owns the shell's questions and the folder browser.
  explicit Win32Shell(HWND owner, BrowseForFolderCall browse = &SHBrowseForFolderW)
      : owner_(owner), browse_(browse) {}

  // SHGetSpecialFolderLocation + SHGetPathFromIDListW into 261 characters, in the ANSI
  // code page's bytes (by its short path where only that is spelled); a folder it cannot
  // spell raises an error that names it.
  std::string SpecialFolderPath(int csidl) override;
  // GetModuleFileNameW of the running program, in the ANSI code page's bytes: spelled
  // exactly, else by its short path, else with "?" for the characters the code page lacks.
  std::string ProgramFileName() override;
  // ShellExecuteW "open" of the path read in the ANSI code page, no parameters, no
  // working folder, SW_SHOW.
  void ShellOpen(const std::string& path) override;
  // The shell's folder browser with BIF_RETURNONLYFSDIRS only, no root, nothing selected.
  // While it is open every other window of the program is disabled and critical-error
  // boxes are suppressed; both are restored on every way out. The owner is left to the
  // browser, which disables it and enables it again before it closes, so that activation
  // comes back to it (disabled by us, Windows would hand it to another program's window). title is UTF-8. A chosen folder the
  // code page cannot spell raises an error that names it; one whose path the shell
  // cannot return counts as Cancel.
  std::optional<std::string> BrowseForFolder(const std::string& title) override;

 private:
  HWND owner_;
  BrowseForFolderCall browse_;
};

}  // namespace win32
