#pragma once
// The texts a user reads, in the user's language. Each text has a key; every language has
// a catalogue (po/<language>.po, compiled with msgfmt and built into the program) that
// gives the key's text in that language. Japanese is the window's design; English is
// everyone else's.
#include <initializer_list>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace text {

// A text of the catalogue, named by its key, read in the current language each time it
// is used.
class Text {
 public:
  constexpr explicit Text(std::string_view key) : key_(key) {}
  constexpr std::string_view Key() const { return key_; }
  // The text in the current language.
  std::string_view View() const;
  std::string Str() const { return std::string(View()); }
  operator std::string_view() const { return View(); }

  friend bool operator==(const Text& a, std::string_view b) { return a.View() == b; }
  friend std::ostream& operator<<(std::ostream& out, const Text& t) { return out << t.View(); }

 private:
  std::string_view key_;
};

// The codes of the languages the program has a catalogue for ("ja", "en", ...).
std::span<const std::string_view> Languages();

// The language texts are read in from now on; one the program has no catalogue for
// reads as English. Until it is set the program speaks its design's Japanese.
void SetLanguage(std::string_view language);
std::string_view Language();

// A key's text in one language: empty when that catalogue lacks the key.
std::string_view Lookup(std::string_view language, std::string_view key);
// Every key one language's catalogue holds.
std::vector<std::string_view> Keys(std::string_view language);

// The text with %1, %2, ... replaced by the arguments in that order; a placeholder may
// stand anywhere, as each language's word order needs.
std::string Format(std::string_view pattern, std::initializer_list<std::string_view> arguments);
inline std::string Format(const Text& text, std::initializer_list<std::string_view> arguments) {
  return Format(text.View(), arguments);
}

// Choices as a sentence lists them in the current language: "a, b or c".
std::string OrList(std::initializer_list<std::string_view> items);
std::string OrList(const std::vector<std::string>& items);

// Sets the language for as long as it lives, then puts the previous one back (tests).
class LanguageScope {
 public:
  explicit LanguageScope(std::string_view language) : previous_(Language()) { SetLanguage(language); }
  ~LanguageScope() { SetLanguage(previous_); }
  LanguageScope(const LanguageScope&) = delete;
  LanguageScope& operator=(const LanguageScope&) = delete;

 private:
  std::string previous_;
};

}  // namespace text
