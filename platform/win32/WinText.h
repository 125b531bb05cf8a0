#pragma once
// Text between the program's encodings on Windows: the window's own texts are UTF-16,
// the capture road's are bytes of the ANSI code page, the program's constants UTF-8.
#include <string>
#include <string_view>

#include "app/SanitizeTitle.h"

namespace win32 {

std::wstring WideFromUtf8(std::string_view utf8);
std::wstring WideFromAnsi(std::string_view ansi);
std::string AnsiFromWide(std::wstring_view wide);
std::string Utf8FromWide(std::wstring_view wide);

// A message for the user: shown as UTF-8 when it is valid UTF-8 (the program's own texts),
// else read as bytes of the ANSI code page (texts of the system, paths).
std::wstring WideFromMessage(std::string_view message);

// How the title filter groups the bytes of a code page: 932 by the Shift-JIS rules,
// 65001 by the UTF-8 rules, anything else one byte a character.
app::TCodePage CodePageRules(unsigned codePage);
// The rules of the system's ANSI code page (GetACP).
app::TCodePage SystemCodePageRules();

// The system's text for an error code (FormatMessageA, the system's language), without
// its line break; empty when the system has none.
std::string SystemErrorText(unsigned long errorCode);

}  // namespace win32
