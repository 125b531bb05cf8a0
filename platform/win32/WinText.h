#pragma once
// Text between the program's encodings on Windows: the window's own texts are UTF-16,
// the capture road's are bytes of the ANSI code page, messages are UTF-8.
#include <string>
#include <string_view>

#include "app/SanitizeTitle.h"
#include "text/Catalogue.h"

namespace win32 {

std::wstring WideFromUtf8(std::string_view utf8);
std::wstring WideFromAnsi(std::string_view ansi);
std::string AnsiFromWide(std::wstring_view wide);
std::string Utf8FromWide(std::wstring_view wide);

// %1: a folder whose name the ANSI code page cannot spell.
inline constexpr text::Text FolderNotSpelledText{"win32.folderNotSpelled"};
// A folder's path in the ANSI code page's bytes, spelled exactly: a character the code
// page lacks raises gfx::Exception with FolderNotSpelledText naming the folder (a best
// fit would name another folder, "Łódź" "Lodz").
std::string AnsiFolderFromWide(std::wstring_view folder);

// How the title filter groups the bytes of a code page: 932 by the Shift-JIS rules,
// 65001 by the UTF-8 rules, anything else one byte a character.
app::TCodePage CodePageRules(unsigned codePage);
// The rules of the system's ANSI code page (GetACP).
app::TCodePage SystemCodePageRules();

}  // namespace win32
