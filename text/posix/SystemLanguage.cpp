/*
 * Picks the user's language from the POSIX locale variables, read through std::getenv.
 */
#include <cstdlib>

#include "text/Language.h"

namespace text {

std::string_view SystemLanguage() {
  return ChooseLanguage(UserLanguagesFromEnvironment([](const char* name) -> const char* { return std::getenv(name); }));
}

}  // namespace text
