#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "gfx/Errors.h"
#include "gfx/win32/AnsiText.h"

namespace gfx {

std::string SystemErrorText(int errorCode) {
  char* buffer = nullptr;
  // Language 0: the system's own (Japanese on a Japanese system).
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      static_cast<DWORD>(errorCode), 0, reinterpret_cast<LPSTR>(&buffer), 0, nullptr);
  std::string text(buffer ? buffer : "", length);
  LocalFree(buffer);
  // The system's texts end in a line break.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return win32::Utf8FromAnsi(text);
}

std::string PathForMessage(const std::string& path) { return win32::Utf8FromAnsi(path); }

// Windows Security's controlled folder access refuses an unknown program's writes into
// the Documents, Pictures and Desktop folders with a plain "access denied". (A folder in
// the file's place gives the same code: that one needs no hint.)
std::string CreationRefusedHint(const std::string& path, int errorCode) {
  constexpr text::Text ControlledFolderAccessText{"win32.controlledFolderAccess"};
  if (errorCode != ERROR_ACCESS_DENIED) return {};
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return {};
  return ControlledFolderAccessText.Str();
}

}  // namespace gfx
