// Text for the A functions, converted by Windows itself (under Wine): a character a code
// page cannot spell is reported, never replaced by a look-alike that names another file.
#include <gtest/gtest.h>

#include <windows.h>

#include "gfx/win32/AnsiText.h"

namespace {

using gfx::win32::SpelledInCodePage;

TEST(AnsiText, OnlyExactSpellingsAreGiven) {
  struct Case {
    unsigned codePage;
    std::wstring wide;
    std::optional<std::string> spelled;
  };
  const Case cases[] = {
      // Western: "ó" is there, "Ł" and "ź" are not (a best fit gives "L" and "z").
      {1252, L"C:\\\x0141\x00F3\x0064\x017A\\", std::nullopt},
      {1252, L"C:\\R\x00E9sum\x00E9\\", std::string("C:\\R\xE9sum\xE9\\")},
      {1252, L"\x03A9", std::nullopt},
      // Central European spells "Łódź".
      {1250, L"\x0141\x00F3\x0064\x017A", std::string("\xA3\xF3\x64\x9F")},
      // Japanese: kana in two bytes; the full-width "ｗ" as its own character, not "w".
      {932, L"\x30C6\x30B9\x30C8", std::string("\x83\x65\x83\x58\x83\x67")},
      {932, L"\xFF57", std::string("\x82\x97")},
      {932, L"\x0141", std::nullopt},
      // UTF-8 spells everything but a lone surrogate.
      {CP_UTF8, L"\x0141\x00F3\x0064\x017A", std::string("\xC5\x81\xC3\xB3\x64\xC5\xBA")},
      {CP_UTF8, std::wstring(1, wchar_t(0xD800)), std::nullopt},
      {1252, L"", std::string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codePage);
    EXPECT_EQ(SpelledInCodePage(c.codePage, c.wide), c.spelled);
  }
  // The plain conversion gives the default character where the spelling is missing.
  EXPECT_EQ(gfx::win32::CodePageFromWide(1252, L"\x0141\x00F3"), "?\xF3");
}

}  // namespace
