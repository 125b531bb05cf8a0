#include "platform/win32/WinText.h"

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

std::string AnsiFolderFromWide(std::wstring_view folder) {
  std::optional<std::string> spelled = gfx::win32::SpelledInCodePage(CP_ACP, folder);
  if (!spelled) throw gfx::Exception(text::Format(FolderNotSpelledText, {Utf8FromWide(folder)}));
  return *std::move(spelled);
}

app::TCodePage CodePageRules(unsigned codePage) {
  switch (codePage) {
    case 932: return app::TCodePage::cpShiftJIS;
    case CP_UTF8: return app::TCodePage::cpUTF8;
    default: return app::TCodePage::cpSingleByte;
  }
}

app::TCodePage SystemCodePageRules() { return CodePageRules(GetACP()); }

}  // namespace win32
