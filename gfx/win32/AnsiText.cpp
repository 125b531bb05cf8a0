#include "gfx/win32/AnsiText.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace gfx::win32 {
namespace {

// The code page itself: CP_ACP is the process's ANSI code page, which a manifest may make
// UTF-8.
unsigned Resolved(unsigned codePage) { return codePage == CP_ACP ? GetACP() : codePage; }

// Converts; usedDefault, when given, tells whether a character had no spelling.
std::string Convert(unsigned codePage, std::wstring_view wide, bool* usedDefault) {
  if (wide.empty()) return {};
  codePage = Resolved(codePage);
  // UTF-8 spells every character; it takes no best-fit flag and no default character,
  // and refuses a lone surrogate only when asked.
  const bool utf8 = codePage == CP_UTF8;
  const DWORD flags = utf8 ? (usedDefault != nullptr ? WC_ERR_INVALID_CHARS : 0) : WC_NO_BEST_FIT_CHARS;
  BOOL defaultUsed = FALSE;
  LPBOOL defaultFlag = utf8 || usedDefault == nullptr ? nullptr : &defaultUsed;
  const int size = static_cast<int>(wide.size());
  const int length = WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr, defaultFlag);
  if (length <= 0) {
    if (usedDefault != nullptr) *usedDefault = true;
    return {};
  }
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(codePage, flags, wide.data(), size, text.data(), length, nullptr, defaultFlag);
  if (usedDefault != nullptr) *usedDefault = defaultUsed != FALSE;
  return text;
}

}  // namespace

std::wstring WideFromCodePage(unsigned codePage, std::string_view text) {
  if (text.empty()) return {};
  const int length = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

std::string CodePageFromWide(unsigned codePage, std::wstring_view wide) { return Convert(codePage, wide, nullptr); }

std::optional<std::string> SpelledInCodePage(unsigned codePage, std::wstring_view wide) {
  bool usedDefault = false;
  std::string text = Convert(codePage, wide, &usedDefault);
  if (usedDefault) return std::nullopt;
  return text;
}

std::string Utf8FromAnsi(std::string_view ansi) { return CodePageFromWide(CP_UTF8, WideFromCodePage(CP_ACP, ansi)); }

}  // namespace gfx::win32
