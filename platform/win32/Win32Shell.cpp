#include "platform/win32/Win32Shell.h"

#include <shlobj.h>

#include <optional>
#include <vector>

#include "platform/win32/WinText.h"

namespace win32 {
namespace {

// SHGetPathFromIDListW's buffer: MAX_PATH and one more character.
constexpr std::size_t PathBufferChars = 261;

// An item identifier list from the shell, freed with the shell's allocator.
class ItemIdList {
 public:
  explicit ItemIdList(LPITEMIDLIST list) : list_(list) {}
  ~ItemIdList() { CoTaskMemFree(list_); }
  ItemIdList(const ItemIdList&) = delete;
  ItemIdList& operator=(const ItemIdList&) = delete;
  LPITEMIDLIST Get() const { return list_; }

 private:
  LPITEMIDLIST list_;
};

// The folder's path in the ANSI code page's bytes, or nullopt when the shell cannot give
// one (no list, or a path the call cannot return). Asked for in UTF-16 and spelled
// exactly: the A call would give a best fit, another folder's name ("Łódź" as "Lodz").
std::optional<std::string> PathOf(const ItemIdList& list) {
  wchar_t path[PathBufferChars] = {};
  if (list.Get() == nullptr || !SHGetPathFromIDListW(list.Get(), path)) return std::nullopt;
  return AnsiFolderFromWide(path);
}

// Disables every enabled window of this thread but one (the dialog's owner, which the
// dialog handles itself) while it lives, as a modal question does; re-enables exactly
// those on every way out.
class ThreadWindowsDisabled {
 public:
  explicit ThreadWindowsDisabled(HWND except) {
    EnumThreadWindows(GetCurrentThreadId(), &Collect, reinterpret_cast<LPARAM>(&disabled_));
    std::erase(disabled_, except);
    for (HWND window : disabled_) EnableWindow(window, FALSE);
  }
  ~ThreadWindowsDisabled() {
    for (HWND window : disabled_) EnableWindow(window, TRUE);
  }
  ThreadWindowsDisabled(const ThreadWindowsDisabled&) = delete;
  ThreadWindowsDisabled& operator=(const ThreadWindowsDisabled&) = delete;

 private:
  static BOOL CALLBACK Collect(HWND window, LPARAM windows) {
    if (IsWindowVisible(window) && IsWindowEnabled(window))
      reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
    return TRUE;
  }
  std::vector<HWND> disabled_;
};

// Suppresses the system's critical-error boxes while it lives.
class CriticalErrorsSuppressed {
 public:
  CriticalErrorsSuppressed() : previous_(SetErrorMode(SEM_FAILCRITICALERRORS)) {}
  ~CriticalErrorsSuppressed() { SetErrorMode(previous_); }
  CriticalErrorsSuppressed(const CriticalErrorsSuppressed&) = delete;
  CriticalErrorsSuppressed& operator=(const CriticalErrorsSuppressed&) = delete;

 private:
  UINT previous_;
};

}  // namespace

std::string Win32Shell::SpecialFolderPath(int csidl) {
  LPITEMIDLIST list = nullptr;
  SHGetSpecialFolderLocation(owner_, csidl, &list);
  return PathOf(ItemIdList(list)).value_or(std::string());
}

std::string Win32Shell::ProgramFileName() {
  std::vector<wchar_t> name(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    // Spelled exactly or by its short path; never a best fit, which would name another file.
    if (length < name.size()) {
      const std::wstring_view file(name.data(), length);
      return AnsiPathFromWide(file).value_or(AnsiFromWide(file));
    }
    name.resize(name.size() * 2);  // cut short: ask again with more room
  }
}

void Win32Shell::ShellOpen(const std::string& path) {
  ShellExecuteW(nullptr, L"open", WideFromAnsi(path).c_str(), L"", L"", SW_SHOW);
}

std::optional<std::string> Win32Shell::BrowseForFolder(const std::string& title) {
  // The title is shown through the W call so that it reads right on every system; the
  // chosen path is taken as ANSI bytes like every other path of the program.
  const std::wstring wideTitle = WideFromUtf8(title);
  BROWSEINFOW info{};
  info.hwndOwner = owner_;
  info.lpszTitle = wideTitle.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS;

  ThreadWindowsDisabled disabled(owner_);
  CriticalErrorsSuppressed quiet;
  const ItemIdList chosen(browse_(&info));
  // A folder whose path cannot be returned is taken as Cancel: an empty path would send
  // the captures to the root of the current drive.
  return PathOf(chosen);
}

}  // namespace win32
