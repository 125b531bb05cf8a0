#pragma once
// Text between the encodings of Windows' A and W functions: bytes of a code page (the
// ANSI code page, or UTF-8, the encoding of every message this program raises) and UTF-16.
#include <string>
#include <string_view>

namespace gfx::win32 {

// Conversions through a code page (CP_ACP, CP_UTF8, ...); empty text for text the code
// page cannot convert.
std::wstring WideFromCodePage(unsigned codePage, std::string_view text);
std::string CodePageFromWide(unsigned codePage, std::wstring_view wide);

// Text of the A functions (bytes of the ANSI code page) as UTF-8.
std::string Utf8FromAnsi(std::string_view ansi);

}  // namespace gfx::win32
