#include "platform/win32/SystemLibraries.h"

#include <string>

#include <windows.h>

namespace win32 {
namespace {

// Systems before Windows 8 without update KB2533623 lack SetDefaultDllDirectories and
// the LOAD_LIBRARY_SEARCH flags; looked up so that the program still starts there.
using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);

SetDefaultDllDirectoriesFn SetDefaultDllDirectoriesEntry() {
  return reinterpret_cast<SetDefaultDllDirectoriesFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
}

// The library's full path in the system folder.
std::wstring SystemPath(const wchar_t* name) {
  wchar_t folder[MAX_PATH];
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  return std::wstring(folder, length) + L"\\" + name;
}

}  // namespace

void SearchSystemLibrariesOnly() {
  if (const SetDefaultDllDirectoriesFn restrict = SetDefaultDllDirectoriesEntry())
    restrict(LOAD_LIBRARY_SEARCH_SYSTEM32);
  else
    SetDllDirectoryW(L"");  // at least not the current folder
}

HMODULE LoadSystemLibrary(const wchar_t* name) {
  HMODULE library = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (library == nullptr && GetLastError() == ERROR_INVALID_PARAMETER) {
    // The flag is unknown to this system: name the file in the system folder instead.
    const std::wstring path = SystemPath(name);
    if (!path.empty()) library = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  }
  return library;
}

}  // namespace win32
