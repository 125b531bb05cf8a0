/*
 * Turns the user's locale settings into one of the program's catalogue languages. The environment
 * variables become an ordered list of locale spellings, and ChooseLanguage matches each one's base
 * code against the embedded catalogues. The system's language is then set through SetLanguage.
 */
#include "text/Language.h"

#include "text/Catalogue.h"

namespace text {
namespace {

// "ja_JP.UTF-8@mod", "ja-JP" -> "ja".
std::string_view BaseCode(std::string_view spelling) {
  return spelling.substr(0, spelling.find_first_of("_-.@"));
}

// Only the part before any codeset or modifier is compared, so "C.UTF-8" and "POSIX@x" both count
// as C locales.
bool IsCLocale(std::string_view locale) {
  const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
  return name == "C" || name == "POSIX";
}

}  // namespace

std::string_view ChooseLanguage(const std::vector<std::string>& userLanguages) {
  for (const std::string& wanted : userLanguages) {
    const std::string_view code = BaseCode(wanted);
    for (std::string_view language : Languages())
      if (language == code) return language;
  }
  return "en";
}

std::vector<std::string> UserLanguagesFromEnvironment(const char* (*getenv)(const char*)) {
  auto value = [&](const char* name) -> std::string_view {
    const char* v = getenv(name);
    return v != nullptr ? v : "";
  };
  std::string_view locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (!(locale = value(name)).empty()) break;
  // With none of the three variables set, or a C or POSIX locale, the function returns before
  // LANGUAGE is read.
  if (locale.empty() || IsCLocale(locale)) return {"en"};

  std::vector<std::string> languages;
  std::string_view list = value("LANGUAGE");
  while (!list.empty()) {
    const std::size_t colon = list.find(':');
    // Empty entries are skipped, so "fr::ja" gives fr and ja; the locale itself is appended last,
    // as the final choice.
    if (std::string_view entry = list.substr(0, colon); !entry.empty()) languages.emplace_back(entry);
    list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
  }
  languages.emplace_back(locale);
  return languages;
}

void UseSystemLanguage() { SetLanguage(SystemLanguage()); }

}  // namespace text
