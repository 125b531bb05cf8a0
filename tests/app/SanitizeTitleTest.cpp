// The title filter in its three code pages, and the cut that keeps names within the
// file system's limit.
#include <gtest/gtest.h>

#include "app/MainForm.h"
#include "app/SanitizeTitle.h"

using namespace app;

namespace {

// One table row: the raw title, what SanitizeTitle must return for it, and a reason that is
// streamed after a failed comparison so the failing row can be told apart from its neighbours.
struct Case {
  std::string title;
  std::string expected;
  const char* why;
};

// Runs every row through the two-argument SanitizeTitle, without a length cut, in the one code
// page given for the whole list.
void Check(TCodePage codePage, std::initializer_list<Case> cases) {
  for (const Case& c : cases) EXPECT_EQ(SanitizeTitle(c.title, codePage), c.expected) << c.why;
}

// Builds a string byte by byte from ints, so rows can hold a zero byte; a literal with an embedded
// zero would be cut short at it when turned into std::string.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

// Encodes one code point as UTF-8 by its range: one byte below 0x80, two below 0x800, three below
// 0x10000, else four. U+00AD, for example, gives 0xC2 0xAD. It does not refuse surrogates, so
// tests can hand the filter any value they like.
std::string Utf8(char32_t c) {
  if (c < 0x80) return Bytes({int(c)});
  if (c < 0x800) return Bytes({0xC0 | int(c >> 6), 0x80 | int(c & 0x3F)});
  if (c < 0x10000) return Bytes({0xE0 | int(c >> 12), 0x80 | int((c >> 6) & 0x3F), 0x80 | int(c & 0x3F)});
  return Bytes({0xF0 | int(c >> 18), 0x80 | int((c >> 12) & 0x3F), 0x80 | int((c >> 6) & 0x3F), 0x80 | int(c & 0x3F)});
}

}  // namespace

// The count 70 is 5 punctuation marks, 10 digits, "=", 26 capitals, "_", 26 small letters and "~".
// The string of every byte starts at 1, so the zero byte is not part of it.
TEST(SanitizeTitle, KeepsExactlyTheSeventyAllowedSingleBytes) {
  std::string kept;
  for (int b = 0; b < 0x80; ++b)
    if (IsAllowedTitleChar(static_cast<unsigned char>(b))) kept.push_back(static_cast<char>(b));
  EXPECT_EQ(kept, "#()-.0123456789=ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz~");
  EXPECT_EQ(kept.size(), 70u);
  for (int b = 0x80; b < 0x100; ++b) EXPECT_FALSE(IsAllowedTitleChar(static_cast<unsigned char>(b))) << b;

  std::string everyByte;
  for (int b = 1; b < 0x100; ++b) everyByte.push_back(static_cast<char>(b));
  // In the single-byte code page no byte starts a pair, so each high byte is judged alone, fails
  // IsAllowedTitleChar and is dropped. Only the 70 kept bytes survive, in their order.
  EXPECT_EQ(SanitizeTitle(everyByte, TCodePage::cpSingleByte), kept) << "no lead bytes: all high bytes dropped";
}

TEST(SanitizeTitle, ShiftJIS) {
  // A lead byte takes the next byte as its trail only when that byte lies in the trail range.
  // Otherwise the lead is dropped and the next byte is judged alone. In "\x81\x81\x40", for
  // example, the first 0x81 takes the second 0x81 as its trail, and the 0x40 is then a lone
  // disallowed byte.
  Check(TCodePage::cpShiftJIS, {
      {"My Doc: v2.txt", "MyDocv2.txt", "spaces and the colon go"},
      {"\x83\x66\x83\x58\x83\x4E\x83\x67\x83\x62\x83\x76", "\x83\x66\x83\x58\x83\x4E\x83\x67\x83\x62\x83\x76",
       "a double-byte title survives whole"},
      {"\x95\x5C" "A", "\x95\x5C" "A", "a 0x5C trail byte belongs to its character"},
      {"a\xE0\x40\xFC\xFC", "a\xE0\x40\xFC\xFC", "the edges of the lead and trail ranges"},
      {"\xB1\xB2" "b", "b", "half-width katakana are single bytes and go"},
      {Bytes({0x80, 0xA0, 0xFD, 0xFE, 0xFF, 'c'}), "c", "other high single bytes go"},
      {"AB\x95", "AB", "a lone lead byte at the end of a cut title goes"},
      {"\x95/etc", "etc", "a slash is no trail byte: the lead goes, the slash is judged alone"},
      {Bytes({0x95, 0, 'x'}), "x", "nor is a zero byte"},
      {"\x95\x7F" "d", "d", "0x7F is no trail byte"},
      {"\x95\xFD" "e", "e", "nor is 0xFD"},
      {"\x81\x81\x40", "\x81\x81", "lead then lead: the second is the first one's trail"},
      {"\x95" "A", "\x95" "A", "a letter in the trail range is a trail byte"},
  });
}

// The filter decodes UTF-8 strictly. Truncated, overlong, surrogate and out-of-range sequences are
// dropped, along with C1 controls and direction marks. The valid bytes around them stay.
TEST(SanitizeTitle, UTF8KeepsWholeCharactersAndDropsEverythingElse) {
  Check(TCodePage::cpUTF8, {
      {"日本語 ü — 😀!", "日本語ü—😀", "valid characters of every length survive whole"},
      {"Ab\xC3", "Ab", "a character cut at the end goes"},
      {"\xE6\x97" "x", "x", "a cut character before a letter goes; the letter stays"},
      {"\x80\xBF" "y", "y", "lone continuation bytes go"},
      {"\xC0\xAF" "\xE0\x80\xAF" "\xF0\x80\x80\xAF" "z", "z", "overlong forms go, so no hidden slash"},
      {"\xC1\xBF" "\xF5\x80\x80\x80" "\xFF", "", "bytes that never start a character go"},
      {"\xED\xA0\x80" "\xED\xBF\xBF" "s", "s", "surrogates go"},
      {"\xED\x9F\xBF", "\xED\x9F\xBF", "U+D7FF, just below the surrogates, stays"},
      {"\xF4\x90\x80\x80" "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF", "above U+10FFFF goes, U+10FFFF stays"},
      {"a\xC2\x80\xC2\x9F\xC2\xA0", "a\xC2\xA0", "C1 controls go, U+00A0 stays"},
      {"x\xE2\x80\x8E\xE2\x80\x8F" "y", "xy", "LRM and RLM go"},
      {"\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD\xE2\x80\xAE" "exe.txt", "exe.txt",
       "embeddings and overrides go: no name reads backwards"},
      {"\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9" "i", "i", "isolates go"},
      {"\xD8\x9C" "m", "m", "the Arabic letter mark goes"},
  });
}

// Titles that look like one name and hold another: every invisible character goes, with
// the line and paragraph separators; the visible characters around them stay.
TEST(SanitizeTitle, UTF8DropsInvisibleCharacters) {
  // Every listed invisible code point is removed while the visible characters beside it stay, so a
  // title made only of them becomes empty.
  Check(TCodePage::cpUTF8, {
      {"1\u00AD-abc", "1-abc", "soft hyphen"},
      {"ab\u200Bc\u200Cd\u200De", "abcde", "zero-width space, non-joiner and joiner"},
      {"a\u2060b\u2061c\u2062d\u2063e\u2064f", "abcdef", "word joiner and invisible operators"},
      {"line\u2028two\u2029three", "linetwothree", "line and paragraph separators"},
      {"\uFEFFbom", "bom", "byte-order mark"},
      {"mon\u180Egol", "mongol", "Mongolian vowel separator"},
      {"e\uFE0F\U000E0067\U000E007F", "e", "variation selector and tag characters"},
      {"\u115F\u1160\u3164\uFFA0", "", "Hangul fillers: nothing visible is left"},
      {"\u034F\u061C\u17B4\u17B5\U0001BCA0\U0001D173", "", "a title made of invisible characters only"},
      {"全角\u3000空白", "全角\u3000空白", "the full-width space is visible and stays"},
  });
}

// Both ends of each dropped range are checked, together with the code points just outside them. A
// range that is off by one at either end then fails here.
TEST(SanitizeTitle, UTF8InvisibleRangesEndWhereTheyShould) {
  // The first and last code point of every dropped range.
  const char32_t dropped[][2] = {
      {0x00AD, 0x00AD}, {0x034F, 0x034F}, {0x061C, 0x061C}, {0x115F, 0x1160},   {0x17B4, 0x17B5},
      {0x180B, 0x180F}, {0x200B, 0x200F}, {0x2028, 0x202E}, {0x2060, 0x206F},   {0x3164, 0x3164},
      {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF}, {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFF8},   {0x1BCA0, 0x1BCA3},
      {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
  };
  // Their visible neighbours.
  const char32_t kept[] = {0x00AC, 0x00AE, 0x034E, 0x0350, 0x061B, 0x061D, 0x115E, 0x1161, 0x17B3,
                           0x17B6, 0x180A, 0x1810, 0x200A, 0x2027, 0x202F, 0x205F, 0x2070, 0x3000,
                           0x3163, 0x3165, 0xFDFF, 0xFE10, 0xFEFE, 0xFF9F, 0xFFA1, 0xFFEF, 0xFFF9,
                           0x1BC9F, 0x1BCA4, 0x1D172, 0x1D17B, 0xDFFFF, 0xE1000};
  // Each dropped code point sits between "a" and "b", so the expected "ab" shows that the
  // character left and nothing around it was lost.
  for (const auto& range : dropped)
    for (char32_t c : range) EXPECT_EQ(SanitizeTitle("a" + Utf8(c) + "b", TCodePage::cpUTF8), "ab") << std::hex << std::uint32_t(c);
  // Each kept neighbour is filtered alone and must come back byte for byte.
  for (char32_t c : kept) EXPECT_EQ(SanitizeTitle(Utf8(c), TCodePage::cpUTF8), Utf8(c)) << std::hex << std::uint32_t(c);
}

// The byte limit is applied after filtering and never splits a character. Three "あ" (9 bytes) cut
// to 8 keep two (6 bytes), and "a b c d e" filters to "abcde" before the cut to 3.
TEST(SanitizeTitle, CutKeepsWholeCharactersWithinTheLimit) {
  struct Cut {
    std::string title;
    TCodePage codePage;
    std::size_t maxBytes;
    std::string expected;
  };
  const std::string a = "あ";  // 3 bytes
  const Cut cases[] = {
      {"abcdef", TCodePage::cpUTF8, 4, "abcd"},
      {a + a + a, TCodePage::cpUTF8, 8, a + a},
      {a + a + a, TCodePage::cpUTF8, 9, a + a + a},
      {"a b c d e", TCodePage::cpUTF8, 3, "abc"},  // counted after filtering
      {"\x95\x5C\x95\x5C", TCodePage::cpShiftJIS, 3, "\x95\x5C"},
      {"xyz", TCodePage::cpSingleByte, 0, ""},
  };
  // The three-argument overload is used here. A limit of 0 yields an empty title.
  for (const Cut& c : cases) EXPECT_EQ(SanitizeTitle(c.title, c.codePage, c.maxBytes), c.expected) << c.title;
}

// The room for the title is 255 bytes minus "9999-" (5) and a four-byte extension, so 246. Emoji
// take 4 bytes each: 61 make 244, and a 62nd would make 248.
TEST(SanitizeTitle, NameTitleLeavesRoomForTheLongestNumberAndTheExtension) {
  // 255 bytes minus "9999", "-" and ".jpg".
  EXPECT_EQ(NameTitle(std::string(1023, 'x'), TCodePage::cpUTF8, ".jpg"), std::string(246, 'x'));
  EXPECT_EQ(NameTitle(std::string(246, 'x'), TCodePage::cpUTF8, ".bmp").size(), 246u);
  std::string emoji;
  for (int i = 0; i < 100; ++i) emoji += "😀";
  const std::string cut = NameTitle(emoji, TCodePage::cpUTF8, ".png");
  EXPECT_EQ(cut.size(), 244u) << "61 whole characters; a 62nd would pass 246 bytes";
  // "/d/" is 3 bytes, and "9999-" + 244 + ".png" makes a 253-byte name. With 246 bytes of title
  // the name reaches exactly MaxFileNameBytes.
  EXPECT_EQ(CandidateName("/d/", 9999, cut, ".png").size(), 3 + 253u);
  EXPECT_EQ(CandidateName("/d/", 9999, std::string(246, 'x'), ".png").size() - 3, MaxFileNameBytes);
}

// The room for the title is the smaller of 246 and maxPathBytes - folderBytes - 9, where 0 means
// no path limit. With folder 40, 259 - 40 - 9 = 210. With folder 25 it is 225, which falls to 224
// so that no two-byte character is split. With folder 255 no room is left.
TEST(SanitizeTitle, NameTitleFitsTheWholePathWhereTheSystemLimitsIt) {
  struct Case {
    const char* what;
    std::string title;
    TCodePage codePage;
    std::size_t folderBytes, maxPathBytes;
    std::string expected;
  };
  const std::string hyou = "\x95\x5C";  // one Shift-JIS character, its trail byte "\\"
  std::string hyous;
  for (int i = 0; i < 200; ++i) hyous += hyou;
  const Case cases[] = {
      {"no path limit", std::string(300, 'x'), TCodePage::cpUTF8, 200, 0, std::string(246, 'x')},
      {"the path limit cuts more", std::string(300, 'x'), TCodePage::cpUTF8, 40, 259, std::string(210, 'x')},
      {"the name limit cuts more", std::string(300, 'x'), TCodePage::cpUTF8, 3, 259, std::string(246, 'x')},
      {"never inside a character", hyous, TCodePage::cpShiftJIS, 25, 259, hyous.substr(0, 224)},
      {"a folder that leaves no room", std::string(300, 'x'), TCodePage::cpUTF8, 255, 259, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NameTitle(c.title, c.codePage, ".png", c.folderBytes, c.maxPathBytes), c.expected) << c.what;
}

// These extensions are the ones whose four bytes the name-room arithmetic above reserves.
TEST(SanitizeTitle, FormatExtensions) {
  EXPECT_EQ(output::FormatExtension(ofBMP), ".bmp");
  EXPECT_EQ(output::FormatExtension(ofPNG), ".png");
  EXPECT_EQ(output::FormatExtension(ofGIF), ".gif");
  EXPECT_EQ(output::FormatExtension(ofJPEG), ".jpg");
}
