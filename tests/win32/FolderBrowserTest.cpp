// The folder browser's owner: the browser disables and enables its owner itself, so the
// shell leaves the owner enabled on entry (disabled by us, activation would go to another
// program when the browser closes) and disables only the program's other windows. Checked
// with a fake browser that records what it finds, for OK, Cancel and a folder whose path
// the shell cannot return. It needs windows: where the system has no display (Wine without
// an X server) it is skipped here and run by the Wine window suite on one.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/win32/Win32Shell.h"

#include <windows.h>

#include <shlobj.h>

namespace {

struct Seen {
  bool ownerEnabled = false;
  bool otherEnabled = true;
  HWND owner = nullptr;
};
Seen seen;
HWND other = nullptr;
int answerCsidl = -1;  // the folder the fake answers with; -1: Cancel

LPITEMIDLIST WINAPI FakeBrowse(LPBROWSEINFOW info) {
  seen.owner = info->hwndOwner;
  seen.ownerEnabled = IsWindowEnabled(info->hwndOwner) != FALSE;
  seen.otherEnabled = IsWindowEnabled(other) != FALSE;
  if (answerCsidl < 0) return nullptr;
  LPITEMIDLIST list = nullptr;
  SHGetSpecialFolderLocation(nullptr, answerCsidl, &list);
  return list;
}

HWND NewWindow(const wchar_t* title) {
  HWND window = CreateWindowExW(0, L"STATIC", title, WS_OVERLAPPEDWINDOW, 10, 10, 200, 100, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  ShowWindow(window, SW_SHOWNOACTIVATE);
  return window;
}

TEST(FolderBrowser, TheOwnerStaysEnabledTheOtherWindowsAreDisabledMeanwhile) {
  HWND owner = NewWindow(L"Owner");
  other = NewWindow(L"Other");
  if (owner == nullptr || other == nullptr) GTEST_SKIP() << "no display to make windows on";
  win32::Win32Shell shell(owner, &FakeBrowse);
  struct Case {
    const char* name;
    int csidl;
    bool answered;
  };
  const Case cases[] = {
      {"OK on a folder", CSIDL_WINDOWS, true},
      {"Cancel", -1, false},
      {"a folder with no path (the computer itself)", CSIDL_DRIVES, false},
  };
  for (const Case& c : cases) {
    seen = {};
    answerCsidl = c.csidl;
    const std::optional<std::string> chosen = shell.BrowseForFolder("title");
    EXPECT_EQ(seen.owner, owner) << c.name;
    EXPECT_TRUE(seen.ownerEnabled) << c.name;
    EXPECT_FALSE(seen.otherEnabled) << c.name;
    EXPECT_EQ(chosen.has_value(), c.answered) << c.name;
    EXPECT_TRUE(IsWindowEnabled(owner)) << c.name;
    EXPECT_TRUE(IsWindowEnabled(other)) << c.name << ": enabled again afterwards";
  }
  DestroyWindow(other);
  DestroyWindow(owner);
}

}  // namespace
