/*
 * Reads the compiled catalogues built into the program and answers text lookups from them. On
 * first use, MoReader parses each embedded catalogue into a map of string views that point
 * straight into the embedded bytes, and the loaded list is kept for the rest of the program.
 * SetLanguage picks one loaded catalogue as current, and Text::View falls back through the current
 * language, English and Japanese before showing the key itself. Format and OrList build sentences
 * out of looked-up texts.
 */
#include "text/Catalogue.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <stdexcept>

#include "text/EmbeddedCatalogues.h"

namespace text {
namespace {

constexpr std::string_view DesignLanguage = "ja";
constexpr std::string_view FallbackLanguage = "en";

// A compiled catalogue: a header of 32-bit words (magic, revision, count, offsets of the
// original and translated string tables), each table count pairs of length and offset.
// The byte order is the writer's, told by the magic number.
class MoReader {
 public:
  // Input shorter than 28 bytes is refused before any header read; every later read is still
  // bounds-checked by Word.
  explicit MoReader(std::span<const unsigned char> bytes) : bytes_(bytes) {
    if (bytes_.size() < 28) throw std::runtime_error("catalogue too short");
    const std::uint32_t magic = Word(0, false);
    // The magic is tried in little-endian order first, then big-endian; whichever matches fixes
    // bigEndian_ for every later Word, and if neither matches the bytes are refused.
    if (magic == 0x950412DE) {
      bigEndian_ = false;
    } else if (Word(0, true) == 0x950412DE) {
      bigEndian_ = true;
    } else {
      throw std::runtime_error("not a compiled catalogue");
    }
  }

  std::map<std::string_view, std::string_view> Entries() const {
    std::map<std::string_view, std::string_view> entries;
    // The header words at offsets 8, 12 and 16 give the entry count and the two table offsets.
    // Entry i lies 8*i bytes into each table, with i widened to size_t before the multiply.
    const std::uint32_t count = Word(8, bigEndian_);
    const std::uint32_t originals = Word(12, bigEndian_);
    const std::uint32_t translations = Word(16, bigEndian_);
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::string_view key = String(originals + 8 * std::size_t{i});
      if (key.empty()) continue;  // the header entry
      // emplace keeps the first translation when a key repeats; keys and values are views into the
      // embedded bytes, so those bytes must outlive the map.
      entries.emplace(key, String(translations + 8 * std::size_t{i}));
    }
    return entries;
  }

 private:
  std::uint32_t Word(std::size_t at, bool bigEndian) const {
    // at + 4 is checked against the size, so a header or table entry past the end throws instead
    // of reading beyond the bytes.
    if (at + 4 > bytes_.size()) throw std::runtime_error("catalogue cut short");
    const unsigned char* p = bytes_.data() + at;
    return bigEndian ? std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3]
                     : std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
  }
  // The string a table entry (length, offset) points at.
  std::string_view String(std::size_t entry) const {
    const std::uint32_t length = Word(entry, bigEndian_);
    const std::uint32_t offset = Word(entry + 4, bigEndian_);
    // offset is widened before length is added, so where size_t is wider than 32 bits, offset
    // 0xFFFFFFF0 with length 0x20 fails this check instead of wrapping to a small sum.
    if (std::size_t{offset} + length > bytes_.size()) throw std::runtime_error("catalogue string out of range");
    return {reinterpret_cast<const char*>(bytes_.data()) + offset, length};
  }

  std::span<const unsigned char> bytes_;
  bool bigEndian_ = false;
};

struct TLoadedCatalogue {
  std::string_view language;
  std::map<std::string_view, std::string_view> entries;
};

// Read once, on first use; the texts stay in the program's own bytes.
const std::vector<TLoadedCatalogue>& Catalogues() {
  // A function-local static is initialised once, even when first calls race; if a MoReader throws,
  // nothing is stored and the next call tries again.
  static const std::vector<TLoadedCatalogue> catalogues = [] {
    std::vector<TLoadedCatalogue> loaded;
    for (const TEmbeddedCatalogue& embedded : EmbeddedCatalogues())
      loaded.push_back({embedded.language, MoReader(embedded.mo).Entries()});
    return loaded;
  }();
  return catalogues;
}

// A linear search in embedded order: with a duplicated language code the first catalogue wins, and
// an unknown code gives null.
const TLoadedCatalogue* Find(std::string_view language) {
  for (const TLoadedCatalogue& catalogue : Catalogues())
    if (catalogue.language == language) return &catalogue;
  return nullptr;
}

const TLoadedCatalogue* current = nullptr;  // null until set: the design's language

}  // namespace

std::span<const std::string_view> Languages() {
  // The codes are copied from the embedded list once, so the returned span stays valid for the
  // rest of the program.
  static const std::vector<std::string_view> codes = [] {
    std::vector<std::string_view> list;
    for (const TEmbeddedCatalogue& embedded : EmbeddedCatalogues()) list.push_back(embedded.language);
    return list;
  }();
  return codes;
}

// An unknown code selects English; if English has no catalogue either, current becomes null and
// Language() reports Japanese again.
void SetLanguage(std::string_view language) {
  current = Find(language);
  if (current == nullptr) current = Find(FallbackLanguage);
}

std::string_view Language() { return current != nullptr ? current->language : DesignLanguage; }

std::string_view Lookup(std::string_view language, std::string_view key) {
  const TLoadedCatalogue* catalogue = Find(language);
  // An unknown language and a missing key both give an empty view. View treats that as not found,
  // so an empty translation also falls through to the next language.
  if (catalogue == nullptr) return {};
  const auto found = catalogue->entries.find(key);
  return found == catalogue->entries.end() ? std::string_view() : found->second;
}

std::vector<std::string_view> Keys(std::string_view language) {
  std::vector<std::string_view> keys;
  // Keys come out in the map's sorted byte order, not the catalogue's order; an unknown language
  // gives an empty list.
  if (const TLoadedCatalogue* catalogue = Find(language))
    for (const auto& entry : catalogue->entries) keys.push_back(entry.first);
  return keys;
}

std::string_view Text::View() const {
  // A text missing from a language's catalogue reads in English, then as designed; the
  // key itself shows only when no catalogue has it.
  for (std::string_view language : {Language(), FallbackLanguage, DesignLanguage})
    if (std::string_view found = Lookup(language, key_); !found.empty()) return found;
  return key_;
}

std::string OrList(const std::vector<std::string>& items) {
  // These static Texts hold only keys, and View runs on every call, so a language change between
  // calls changes the separators.
  static constexpr Text Separator{"list.separator"};
  static constexpr Text LastSeparator{"list.lastSeparator"};
  std::string list;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // With {a, b, c} the loop yields a, Separator, b, LastSeparator, c. A single item gets no
    // separator, and an empty list gives an empty string.
    if (i != 0) list += i + 1 == items.size() ? LastSeparator.View() : Separator.View();
    list += items[i];
  }
  return list;
}

std::string OrList(std::initializer_list<std::string_view> items) {
  // The views are copied into strings so that both overloads share one loop.
  return OrList(std::vector<std::string>(items.begin(), items.end()));
}

std::string Format(std::string_view pattern, std::initializer_list<std::string_view> arguments) {
  std::string result;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // Only %1 to %9 are placeholders: %1 with {x} gives x, and %10 gives x followed by 0. A %
    // before anything else is copied as it is.
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
      const std::size_t index = static_cast<std::size_t>(pattern[i + 1] - '1');
      // A placeholder with no matching argument, such as %3 given two arguments, stays in the
      // result literally.
      if (index < arguments.size()) {
        result.append(arguments.begin()[index]);
        ++i;
        continue;
      }
    }
    result.push_back(pattern[i]);
  }
  return result;
}

}  // namespace text
