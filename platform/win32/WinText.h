#pragma once
// Text between the program's encodings on Windows: the window's own texts are UTF-16,
// the capture road's are bytes of the ANSI code page, messages are UTF-8.
#include <string>
#include <string_view>

#include "app/SanitizeTitle.h"

namespace win32 {

std::wstring WideFromUtf8(std::string_view utf8);
std::wstring WideFromAnsi(std::string_view ansi);
std::string AnsiFromWide(std::wstring_view wide);
std::string Utf8FromWide(std::wstring_view wide);

// How the title filter groups the bytes of a code page: 932 by the Shift-JIS rules,
// 65001 by the UTF-8 rules, anything else one byte a character.
app::TCodePage CodePageRules(unsigned codePage);
// The rules of the system's ANSI code page (GetACP).
app::TCodePage SystemCodePageRules();

}  // namespace win32
