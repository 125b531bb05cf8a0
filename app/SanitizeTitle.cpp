#include "app/SanitizeTitle.h"

#include <cstdint>
#include <limits>

#include "text/Catalogue.h"

namespace app {
namespace {

// The desktop's name in file names, in the user's language (UTF-8).
constexpr text::Text DesktopNameText{"capture.desktopName"};
constexpr std::string_view JapaneseDesktopName = "デスクトップ";
constexpr std::string_view ShiftJISDesktopName = "\x83\x66\x83\x58\x83\x4E\x83\x67\x83\x62\x83\x76";

bool IsAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// The length of the well-formed multi-byte UTF-8 character at the start of text, with its
// code point; 0 when the bytes there do not form one (no overlong forms, no surrogates,
// nothing above U+10FFFF).
std::size_t UTF8CharLength(std::string_view text, char32_t& codePoint) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = at(0);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // below: overlong
    if (lead == 0xED) high = 0x9F;  // above: surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // below: overlong
    if (lead == 0xF4) high = 0x8F;  // above: beyond U+10FFFF
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  if (at(1) < low || at(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (at(i) < 0x80 || at(i) > 0xBF) return 0;
  codePoint = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) codePoint = (codePoint << 6) | (at(i) & 0x3F);
  return length;
}

// The length of the character at the start of text for cutting: a character the text
// ends inside counts as longer than the text, so a cut never keeps it.
std::size_t CharLengthForCut(std::string_view text, TCodePage codePage) {
  const auto first = static_cast<unsigned char>(text[0]);
  if (!codePage.IsUTF8()) return codePage.IsLeadByte(first) ? 2 : 1;
  if (first < 0xC0) return 1;  // ASCII, or a stray continuation byte standing alone
  const std::size_t length = first < 0xE0 ? 2 : first < 0xF0 ? 3 : 4;
  std::size_t i = 1;
  while (i < length && i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  return i == text.size() && i < length ? length : i;
}

// Characters a name must not hold because nobody sees them or they change how the rest
// reads: the C1 controls, the default-ignorable code points (soft hyphen, zero-width and
// joiner characters, bidirectional marks, embeddings, overrides and isolates, invisible
// operators, Hangul fillers, variation selectors, the byte-order mark, tags), and the
// line and paragraph separators. The full-width space U+3000 is a visible blank and stays.
struct CodePointRange {
  char32_t first, last;
};
constexpr CodePointRange DroppedCodePoints[] = {
    {0x0080, 0x009F},   {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x061C, 0x061C},   {0x115F, 0x1160},
    {0x17B4, 0x17B5},   {0x180B, 0x180F},   {0x200B, 0x200F},   {0x2028, 0x202E},   {0x2060, 0x206F},
    {0x3164, 0x3164},   {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFF8},
    {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
};

bool IsDroppedCodePoint(char32_t c) {
  for (const CodePointRange& range : DroppedCodePoints)
    if (c >= range.first && c <= range.last) return true;
  return false;
}

// The length of the character to keep at the start of text, or 0 to drop one byte.
std::size_t KeptCharLength(std::string_view text, TCodePage codePage) {
  const auto first = static_cast<unsigned char>(text[0]);
  if (first < 0x80) return IsAllowedTitleChar(first) ? 1 : 0;
  if (!codePage.IsUTF8()) {
    // A lead byte keeps only a valid trail byte; otherwise it goes alone (also at the end
    // of a cut title) and the next byte is judged on its own. Other high bytes go.
    if (codePage.IsLeadByte(first) && text.size() >= 2 && codePage.IsTrailByte(static_cast<unsigned char>(text[1])))
      return 2;
    return 0;
  }
  char32_t codePoint = 0;
  const std::size_t length = UTF8CharLength(text, codePoint);
  if (length == 0 || IsDroppedCodePoint(codePoint)) return 0;
  return length;
}

}  // namespace

std::string CaptureTitle(std::string_view windowText, TCodePage codePage, std::size_t maxBytes) {
  const std::string_view text = windowText.substr(0, windowText.find('\0'));
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t length = CharLengthForCut(text.substr(end), codePage);
    if (end + length > maxBytes || end + length > text.size()) break;
    end += length;
  }
  return std::string(text.substr(0, end));
}

bool IsAllowedTitleChar(unsigned char b) {
  if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) return true;
  switch (b) {
    case '#': case '(': case ')': case '-': case '.': case '=': case '_': case '~':
      return true;
    default:
      return false;
  }
}

std::string SanitizeTitle(std::string_view title, TCodePage codePage, std::size_t maxBytes) {
  std::string result;
  std::size_t i = 0;
  while (i < title.size()) {
    const std::size_t length = KeptCharLength(title.substr(i), codePage);
    if (length == 0) {
      ++i;
      continue;
    }
    if (result.size() + length > maxBytes) break;  // cut before a character that does not fit
    result.append(title.substr(i, length));
    i += length;
  }
  return result;
}

std::string SanitizeTitle(std::string_view title, TCodePage codePage) {
  return SanitizeTitle(title, codePage, std::numeric_limits<std::size_t>::max());
}

std::string DesktopName(TCodePage codePage) {
  const std::string_view name = DesktopNameText;
  if (codePage.IsUTF8() || IsAscii(name)) return std::string(name);
  // The Japanese name in the bytes of the code page it was designed for.
  if (codePage.Number() == TCodePage::cpShiftJIS.Number() && name == JapaneseDesktopName)
    return std::string(ShiftJISDesktopName);
  // A name the code page cannot spell: the English one.
  return std::string(text::Lookup("en", DesktopNameText.Key()));
}

}  // namespace app
