// The Windows program's text rules against the system's own code-page tables (under
// Wine): how a title's bytes group into characters in each ANSI code page, and folders
// whose names the code page cannot spell.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "app/SanitizeTitle.h"
#include "gfx/Errors.h"
#include "gfx/win32/AnsiText.h"
#include "platform/win32/Win32Shell.h"
#include "platform/win32/WinText.h"
#include "tests/support/TempDir.h"

namespace {

using gfx::win32::CodePageFromWide;

// A title in each ANSI code page a Windows system may have, filtered by that code page's
// rules: the name keeps every character and drops the rest, in the bytes Windows itself
// gives the kept text (its WideCharToMultiByte, not the filter's own idea of the page).
// The characters are chosen so that their second bytes read as ASCII: "`", "\", "c",
// "o", "O" alone would be letters or be dropped, and the character lost.
TEST(CodePageRules, TitlesKeepTheirCharactersInEveryAnsiCodePage) {
  struct Case {
    unsigned codePage;
    std::wstring title;
    std::wstring name;  // what the file name keeps of it
  };
  const Case cases[] = {
      {932, L"\x30BD\x8868\x793A v2:x", L"\x30BD\x8868\x793Av2x"},      // ソ表示: second bytes "\" "\"
      {936, L"\x4E57\x4E63\x4E2D\x6587 a/b", L"\x4E57\x4E63\x4E2D\x6587" L"ab"},  // 乗乣中文: "\" "`"
      {949, L"\xB620\xD55C\xAD6D x", L"\xB620\xD55C\xAD6Dx"},            // 똠한국: "c"
      {950, L"1 \x9019\x662F \x8A31", L"1\x9019\x662F\x8A31"},           // 這是許: "o" "O" "\"
      {1252, L"Caf\x00E9 \x9019/x", L"Cafx"},  // one byte a character: é and the unspelled 這 ("?") go
      {CP_UTF8, L"\x9019\x662F \x30BD/x", L"\x9019\x662F\x30BDx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codePage);
    const std::string title = CodePageFromWide(c.codePage, c.title);
    const std::string name = CodePageFromWide(c.codePage, c.name);
    ASSERT_FALSE(title.empty()) << "the system has no table of this code page";
    EXPECT_EQ(app::SanitizeTitle(title, win32::CodePageRules(c.codePage)), name);
  }
}

// The Japanese rules the filter knows by heart are the ones the system's table gives.
TEST(CodePageRules, ShiftJISFromTheSystemIsTheKnownOne) {
  EXPECT_EQ(win32::CodePageRules(932), app::TCodePage::cpShiftJIS);
  EXPECT_EQ(win32::CodePageRules(1252), app::TCodePage::cpSingleByte);
  EXPECT_EQ(win32::CodePageRules(CP_UTF8), app::TCodePage::cpUTF8);
}

// A folder with a name the ANSI code page cannot spell ("Łódź" has no spelling in the
// Western or the Japanese page) is given by its short name, which names the same folder;
// one that is not there has none and is refused with its name.
TEST(AnsiFolder, UnspelledFolderIsGivenByItsShortName) {
  const testsupport::TempDir root;
  const std::wstring folder = win32::WideFromUtf8(root.Path()) + L"\\\x0141\x00F3\x0064\x017A";
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  ASSERT_FALSE(gfx::win32::SpelledInCodePage(CP_ACP, folder)) << "the code page spells the name";

  const std::string ansi = win32::AnsiFolderFromWide(folder);
  EXPECT_EQ(ansi.find('?'), std::string::npos) << ansi;
  const DWORD attributes = GetFileAttributesA(ansi.c_str());
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES) << ansi;
  EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
  wchar_t longPath[MAX_PATH];
  const DWORD length = GetLongPathNameW(win32::WideFromAnsi(ansi).c_str(), longPath, MAX_PATH);
  EXPECT_EQ(std::wstring(longPath, length), folder);

  const std::wstring missing = folder + L"\\\x017A";
  try {
    win32::AnsiFolderFromWide(missing);
    ADD_FAILURE() << "a folder that is not there was given";
  } catch (const gfx::Exception& error) {
    EXPECT_NE(std::string(error.what()).find(win32::Utf8FromWide(missing)), std::string::npos) << error.what();
  }
  RemoveDirectoryW(folder.c_str());
}

// The Desktop moved to such a folder (as Explorer's Location tab moves it): the shell port
// gives its short path, which the program starts with and saves into, instead of an error.
TEST(AnsiFolder, DesktopInAnUnspelledFolderIsGivenByItsShortName) {
  const testsupport::TempDir root;
  const std::wstring folder = win32::WideFromUtf8(root.Path()) + L"\\\x0141\x00F3\x0064\x017A";
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  ASSERT_FALSE(gfx::win32::SpelledInCodePage(CP_ACP, folder)) << "the code page spells the name";
  constexpr wchar_t key[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
  wchar_t previous[MAX_PATH * 2] = {};
  DWORD size = sizeof previous;
  const bool hadValue = RegGetValueW(HKEY_CURRENT_USER, key, L"Desktop", RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ |
                                     RRF_NOEXPAND, nullptr, previous, &size) == ERROR_SUCCESS;
  const auto setDesktop = [&](const std::wstring& path) {
    return RegSetKeyValueW(HKEY_CURRENT_USER, key, L"Desktop", REG_EXPAND_SZ, path.c_str(),
                           static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
  };
  ASSERT_TRUE(setDesktop(folder));

  std::string desktop;
  EXPECT_NO_THROW(desktop = win32::Win32Shell(nullptr).SpecialFolderPath(CSIDL_DESKTOPDIRECTORY));
  wchar_t longPath[MAX_PATH];
  const DWORD length = GetLongPathNameW(win32::WideFromAnsi(desktop).c_str(), longPath, MAX_PATH);
  EXPECT_EQ(std::wstring(longPath, length), folder) << desktop;

  if (hadValue)
    setDesktop(previous);
  else
    RegDeleteKeyValueW(HKEY_CURRENT_USER, key, L"Desktop");
  RemoveDirectoryW(folder.c_str());
}

}  // namespace
