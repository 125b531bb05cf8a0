// Full-width ASCII folded to ASCII: the whole range and its edges.
#include <gtest/gtest.h>

#include "text/FullWidth.h"

namespace {

TEST(FullWidth, EveryFormFoldsToTheAsciiItStandsFor) {
  // Each pair's second is the first's full-width form; the table covers both ends of the
  // range and a letter of each case.
  const std::pair<std::string, std::string> cases[] = {
      {"!", "！"}, {"0", "０"}, {"9", "９"}, {"A", "Ａ"}, {"W", "Ｗ"}, {"w", "ｗ"},
      {"z", "ｚ"}, {"@", "＠"}, {"`", "｀"}, {"~", "～"}, {"Ctrl+W", "Ｃｔｒｌ＋Ｗ"},
  };
  for (const auto& [ascii, full] : cases) EXPECT_EQ(text::FoldFullWidth(full), ascii) << full;
  for (char32_t c = 0xFF01; c <= 0xFF5E; ++c) EXPECT_EQ(text::FoldFullWidth(c), c - 0xFF01 + 0x21);
}

TEST(FullWidth, EverythingElseStaysAsItIs) {
  // Beside the range: U+FF00 (no character), U+FF5F (a full-width bracket), U+3000 (the
  // ideographic space), half-width katakana U+FF61, a kana, a bare lead byte, a cut form.
  for (const std::string text : {"\xEF\xBC\x80", "\xEF\xBD\x9F", "\xE3\x80\x80", "\xEF\xBD\xA1", "あ", "w",
                                 "\xEF", "\xEF\xBC", "\xEF\xBD\x97\xEF"}) {
    const std::string want = text == "\xEF\xBD\x97\xEF" ? "w\xEF" : text;
    EXPECT_EQ(text::FoldFullWidth(text), want);
  }
  EXPECT_EQ(text::FoldFullWidth(char32_t{0xFF00}), char32_t{0xFF00});
  EXPECT_EQ(text::FoldFullWidth(char32_t{0xFF5F}), char32_t{0xFF5F});
}

}  // namespace
