#pragma once
// Text between the encodings of Windows' A and W functions: bytes of a code page (the
// ANSI code page, or UTF-8, the encoding of every message this program raises) and UTF-16.
#include <optional>
#include <string>
#include <string_view>

namespace gfx::win32 {

// Conversions through a code page (CP_ACP, CP_UTF8, ...); empty text for text the code
// page cannot convert. A character the code page has no spelling for becomes its default
// character ("?"), never a look-alike.
std::wstring WideFromCodePage(unsigned codePage, std::string_view text);
std::string CodePageFromWide(unsigned codePage, std::wstring_view wide);

// The wide text in the code page's bytes only when every character is spelled as it is
// (no best fit: "Ł" is never "L"); nullopt when one has no spelling there.
std::optional<std::string> SpelledInCodePage(unsigned codePage, std::wstring_view wide);

// Text of the A functions (bytes of the ANSI code page) as UTF-8.
std::string Utf8FromAnsi(std::string_view ansi);

}  // namespace gfx::win32
