#pragma once
// Text between the program's encodings on Windows: the window's own texts are UTF-16,
// the capture road's are bytes of the ANSI code page, messages are UTF-8.
#include <optional>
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
// An existing file's or folder's path in the ANSI code page's bytes, spelled exactly, or
// else its short path (GetShortPathNameW) where that is spelled; nullopt when neither is.
std::optional<std::string> AnsiPathFromWide(std::wstring_view path);
// A folder's path in the ANSI code page's bytes, spelled exactly (a best fit would name
// another folder, "Łódź" "Lodz"). A folder whose name the code page lacks a character of
// is given by its short path (GetShortPathNameW) where that is spelled; otherwise
// gfx::Exception with FolderNotSpelledText naming the folder.
std::string AnsiFolderFromWide(std::wstring_view folder);

// How the title filter groups the bytes of a code page: 65001 by the UTF-8 rules; a
// double-byte code page by its lead bytes (GetCPInfo) and the bytes that follow one in a
// character it converts; anything else one byte a character.
app::TCodePage CodePageRules(unsigned codePage);
// The rules of the system's ANSI code page (GetACP).
app::TCodePage SystemCodePageRules();

}  // namespace win32
