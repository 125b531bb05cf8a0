#include "text/ProcessText.h"

#include <string>
#include <utility>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <shellapi.h>

namespace text {
namespace {

bool Usable(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

// A window program has no streams of its own unless they were redirected; started from a
// console, it writes to that console (CONOUT$ once attached: its standard handles stay
// unset).
HANDLE StreamHandle(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  if (Usable(handle)) return handle;
  static const HANDLE parentConsole = [] {
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return INVALID_HANDLE_VALUE;
    return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, 0, nullptr);
  }();
  return parentConsole;
}

bool WriteBytes(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD chunk = bytes.size() > 0x10000000 ? 0x10000000 : static_cast<DWORD>(bytes.size());
    if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// A console shows UTF-16 as it is; UTF-8 bytes it would read through its output code page.
bool WriteText(DWORD which, std::string_view utf8) {
  const HANDLE handle = StreamHandle(which);
  if (!Usable(handle)) return false;
  DWORD mode = 0;
  if (!GetConsoleMode(handle, &mode)) return WriteBytes(handle, utf8);
  if (utf8.empty()) return true;
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
  std::wstring_view rest(wide);
  while (!rest.empty()) {
    DWORD written = 0;
    const DWORD chunk = rest.size() > 8192 ? 8192 : static_cast<DWORD>(rest.size());
    if (!WriteConsoleW(handle, rest.data(), chunk, &written, nullptr) || written == 0) return false;
    rest.remove_prefix(written);
  }
  return true;
}

}  // namespace

std::vector<std::string> Arguments(int, char**) {
  std::vector<std::string> arguments;
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return arguments;
  for (int i = 1; i < count; ++i) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, utf8.data(), length, nullptr, nullptr);
    utf8.resize(utf8.size() - 1);  // the terminating zero
    arguments.push_back(std::move(utf8));
  }
  LocalFree(wide);
  return arguments;
}

bool WriteOut(std::string_view utf8) { return WriteText(STD_OUTPUT_HANDLE, utf8); }
bool WriteErr(std::string_view utf8) { return WriteText(STD_ERROR_HANDLE, utf8); }

// The handle's bytes go out untouched: no text mode turns "\n" into "\r\n".
bool WriteOutBytes(std::string_view bytes) {
  const HANDLE handle = StreamHandle(STD_OUTPUT_HANDLE);
  return Usable(handle) && WriteBytes(handle, bytes);
}

}  // namespace text
