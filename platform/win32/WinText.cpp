#include "platform/win32/WinText.h"

#include <optional>

#include <windows.h>

#include "gfx/Errors.h"
#include "gfx/win32/AnsiText.h"

namespace win32 {

using gfx::win32::CodePageFromWide;
using gfx::win32::WideFromCodePage;

std::wstring WideFromUtf8(std::string_view utf8) { return WideFromCodePage(CP_UTF8, utf8); }
std::wstring WideFromAnsi(std::string_view ansi) { return WideFromCodePage(CP_ACP, ansi); }
std::string AnsiFromWide(std::wstring_view wide) { return CodePageFromWide(CP_ACP, wide); }
std::string Utf8FromWide(std::wstring_view wide) { return CodePageFromWide(CP_UTF8, wide); }

namespace {

// The short (8.3) path of a file or folder, which the volume keeps for programs of other
// code pages; empty when the system gives none (nothing there).
std::wstring ShortPath(std::wstring_view longPath) {
  const std::wstring path(longPath);
  std::wstring shortPath(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetShortPathNameW(path.c_str(), shortPath.data(), static_cast<DWORD>(shortPath.size()));
    if (length == 0) return {};
    if (length < shortPath.size()) return shortPath.substr(0, length);
    shortPath.resize(length);  // too small: length is the room needed, its zero included
  }
}

// The bytes that can follow one of the lead bytes in a character the code page knows.
app::TCodePage::TByteSet TrailBytes(unsigned codePage, const app::TCodePage& leads) {
  app::TCodePage::TByteSet trails{};
  for (unsigned trail = 1; trail < 0x100; ++trail)
    for (unsigned lead = 0x80; lead < 0x100; ++lead) {
      if (!leads.IsLeadByte(static_cast<unsigned char>(lead))) continue;
      const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      wchar_t wide[2];
      if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, pair, 2, wide, 2) == 1) {
        trails = app::TCodePage::Union(trails, app::TCodePage::ByteRange(trail, trail));
        break;
      }
    }
  return trails;
}

}  // namespace

std::optional<std::string> AnsiPathFromWide(std::wstring_view path) {
  if (std::optional<std::string> spelled = gfx::win32::SpelledInCodePage(CP_ACP, path)) return spelled;
  // A name of another code page: the same file or folder by its short name, where the
  // volume keeps one.
  const std::wstring shortPath = ShortPath(path);
  if (shortPath.empty()) return std::nullopt;
  return gfx::win32::SpelledInCodePage(CP_ACP, shortPath);
}

std::string AnsiFolderFromWide(std::wstring_view folder) {
  if (std::optional<std::string> spelled = AnsiPathFromWide(folder)) return *std::move(spelled);
  throw gfx::Exception(text::Format(FolderNotSpelledText, {Utf8FromWide(folder)}));
}

app::TCodePage CodePageRules(unsigned codePage) {
  if (codePage == CP_UTF8) return app::TCodePage::cpUTF8;
  CPINFO info{};
  if (!GetCPInfo(codePage, &info) || info.MaxCharSize != 2) return app::TCodePage::cpSingleByte;
  // The lead bytes in ranges, two bytes each, ended by two zero bytes.
  app::TCodePage::TByteSet leads{};
  for (std::size_t i = 0; i + 1 < MAX_LEADBYTES && info.LeadByte[i] != 0; i += 2)
    leads = app::TCodePage::Union(leads, app::TCodePage::ByteRange(info.LeadByte[i], info.LeadByte[i + 1]));
  const app::TCodePage leadsOnly = app::TCodePage::DoubleByte(codePage, leads, {});
  return app::TCodePage::DoubleByte(codePage, leads, TrailBytes(codePage, leadsOnly));
}

app::TCodePage SystemCodePageRules() { return CodePageRules(GetACP()); }

}  // namespace win32
