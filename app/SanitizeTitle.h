#pragma once
// Turning a window title into a safe part of a file name: the cut of the text a window
// gives, and the filter.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace app {

// How the bytes of a title group into characters: UTF-8, or a code page of single bytes
// where some bytes (its lead bytes) begin a two-byte character with one of its trail bytes.
class TCodePage {
 public:
  // One bit a byte value.
  using TByteSet = std::array<std::uint64_t, 4>;

  static const TCodePage cpShiftJIS;    // lead bytes 0x81-0x9F, 0xE0-0xFC; trail 0x40-0x7E, 0x80-0xFC
  static const TCodePage cpSingleByte;  // every byte is a character of its own
  static const TCodePage cpUTF8;        // multi-byte UTF-8 characters (what the Linux program uses)

  // A double-byte code page (Japanese, Chinese, Korean) with its lead and trail bytes;
  // number is the system's name of it (932, 936, 949, 950), 0 when it has none.
  static constexpr TCodePage DoubleByte(unsigned number, TByteSet leadBytes, TByteSet trailBytes) {
    return TCodePage(number, false, leadBytes, trailBytes);
  }
  // A set of the bytes first..last.
  static constexpr TByteSet ByteRange(unsigned char first, unsigned char last) {
    TByteSet set{};
    for (unsigned b = first; b <= last; ++b) set[b / 64] |= std::uint64_t{1} << (b % 64);
    return set;
  }
  static constexpr TByteSet Union(TByteSet a, TByteSet b) {
    for (std::size_t i = 0; i < a.size(); ++i) a[i] |= b[i];
    return a;
  }

  constexpr unsigned Number() const { return number_; }
  constexpr bool IsUTF8() const { return utf8_; }
  constexpr bool IsLeadByte(unsigned char b) const { return Has(leadBytes_, b); }
  constexpr bool IsTrailByte(unsigned char b) const { return Has(trailBytes_, b); }

  friend constexpr bool operator==(const TCodePage&, const TCodePage&) = default;

 private:
  constexpr TCodePage(unsigned number, bool utf8, TByteSet leadBytes, TByteSet trailBytes)
      : number_(number), utf8_(utf8), leadBytes_(leadBytes), trailBytes_(trailBytes) {}
  static constexpr bool Has(const TByteSet& set, unsigned char b) { return (set[b / 64] >> (b % 64)) & 1; }

  unsigned number_;
  bool utf8_;
  TByteSet leadBytes_;
  TByteSet trailBytes_;
};

inline constexpr TCodePage TCodePage::cpShiftJIS = DoubleByte(
    932, Union(ByteRange(0x81, 0x9F), ByteRange(0xE0, 0xFC)), Union(ByteRange(0x40, 0x7E), ByteRange(0x80, 0xFC)));
inline constexpr TCodePage TCodePage::cpSingleByte = DoubleByte(0, {}, {});
inline constexpr TCodePage TCodePage::cpUTF8 = TCodePage(65001, true, {}, {});

// The title a capture is named after, from the text a window gave: the bytes before the
// first zero byte, cut to at most maxBytes at a character boundary (a character the cut
// or the platform split is dropped whole).
std::string CaptureTitle(std::string_view windowText, TCodePage codePage, std::size_t maxBytes);

// Keeps the letters, digits and "#()-.=_~" of a title and every well-formed multi-byte
// character, and drops everything else: other single bytes (so no "/", NUL, space or
// control byte), lead bytes without a valid partner, and in UTF-8 invalid bytes, the C1
// controls, the invisible (default-ignorable) code points and the line and paragraph
// separators. The result is made of whole characters only.
std::string SanitizeTitle(std::string_view title, TCodePage codePage);

// The same, then cut at a character boundary so that it is at most maxBytes long.
std::string SanitizeTitle(std::string_view title, TCodePage codePage, std::size_t maxBytes);

// True for the 70 single-byte characters a file name may take from a title.
bool IsAllowedTitleChar(unsigned char byte);

// The name that stands in for the title of the whole desktop and of an untitled window,
// in the user's language ("デスクトップ", "Desktop"), in the bytes of the code page; a name
// the code page cannot spell is given in English.
std::string DesktopName(TCodePage codePage);

}  // namespace app
