#include <windows.h>

#include "text/Language.h"

namespace text {

// The user's display language ("ja-JP", "en-US", ...), not the ANSI code page's: the code
// page keeps ruling the bytes of titles and file names.
std::string_view SystemLanguage() {
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  if (LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0) == 0)
    return ChooseLanguage({});
  std::string ascii;
  for (const wchar_t* c = name; *c != L'\0'; ++c) ascii.push_back(*c < 0x80 ? static_cast<char>(*c) : '?');
  return ChooseLanguage({ascii});
}

}  // namespace text
