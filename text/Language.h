#pragma once
// Which of the program's languages the user gets: the first of the user's languages that
// the program has a catalogue for, else English.
#include <string>
#include <string_view>
#include <vector>

namespace text {

// From the user's languages, most wanted first, in any of the spellings systems use
// ("ja_JP.UTF-8", "ja-JP", "ja"): the code of the first one the program has, else "en".
std::string_view ChooseLanguage(const std::vector<std::string>& userLanguages);

// The user's message languages as a POSIX system states them, read through getenv:
// LANGUAGE (a colon-separated list), then the locale of LC_ALL, LC_MESSAGES or LANG,
// the first one set. The C and POSIX locales speak English and ignore LANGUAGE.
std::vector<std::string> UserLanguagesFromEnvironment(const char* (*getenv)(const char*));

// The language of this system's user (per platform: text/posix, text/win32).
std::string_view SystemLanguage();

// Sets the language the program speaks to the system's; the programs call it first thing.
void UseSystemLanguage();

}  // namespace text
