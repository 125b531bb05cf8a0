/*
 * Decodes X text properties to UTF-8: Latin-1 byte by byte, and COMPOUND_TEXT by walking its ISO
 * 2022 escape sequences. CompoundTextToUtf8 keeps the character set designated into the left half
 * (GL, bytes below 0x80) and the right half (GR), and decodes each graphic byte by the set of its
 * half. ASCII, Latin-1 and katakana become code points at once. Bytes of ISO 8859 and EUC sets
 * gather in a pending run that iconv converts in one piece when the set changes, an escape,
 * control or directly decoded byte comes, or the text ends.
 */
#include "platform/x11/CompoundText.h"

#include <iconv.h>

#include <cstdint>
#include <memory>

namespace x11 {

namespace {

constexpr char ESC = 0x1B;
constexpr unsigned char CSI = 0x9B;

// Appends the code point as UTF-8.
void PutUtf8(std::string& out, std::uint32_t cp) {
  // One, two or three bytes by range, e.g. 0xFF61 gives EF BD A1.
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The character sets a designation may name, each decoded one way.
enum class Charset { None, Ascii, Latin1, Iso8859, Kana, Euc, Utf8 };

// A default Designation (None) is a set this decoder does not know, and its bytes are dropped.
struct Designation {
  Charset charset = Charset::None;
  const char* iconvName = nullptr;  // for Iso8859 and Euc
};

// Maps the final byte of ESC ( F or ESC ) F to a 94-character set; other finals give None.
Designation Designate94(char final) {
  switch (final) {
    case 'B':
    case 'J': return {Charset::Ascii};  // ASCII, JIS X 0201 Roman
    case 'I': return {Charset::Kana};   // JIS X 0201 katakana
    default: return {};
  }
}

// Maps the final byte of ESC - F, which designates only into GR, to a 96-character set; 'A' is
// decoded directly, the other known finals through iconv.
Designation Designate96(char final) {
  switch (final) {
    case 'A': return {Charset::Latin1};
    case 'B': return {Charset::Iso8859, "ISO-8859-2"};
    case 'C': return {Charset::Iso8859, "ISO-8859-3"};
    case 'D': return {Charset::Iso8859, "ISO-8859-4"};
    case 'F': return {Charset::Iso8859, "ISO-8859-7"};
    case 'G': return {Charset::Iso8859, "ISO-8859-6"};
    case 'H': return {Charset::Iso8859, "ISO-8859-8"};
    case 'L': return {Charset::Iso8859, "ISO-8859-5"};
    case 'M': return {Charset::Iso8859, "ISO-8859-9"};
    case 'b': return {Charset::Iso8859, "ISO-8859-15"};
    default: return {};
  }
}

// Maps the final byte of ESC $ ( F or ESC $ ) F to a two-byte set, each converted from its EUC
// form.
Designation Designate94x94(char final) {
  switch (final) {
    case 'A': return {Charset::Euc, "EUC-CN"};  // GB 2312
    case 'B': return {Charset::Euc, "EUC-JP"};  // JIS X 0208
    case 'C': return {Charset::Euc, "EUC-KR"};  // KS C 5601
    default: return {};
  }
}

// Lets a unique_ptr close the iconv descriptor on every return path.
struct IconvCloser {
  void operator()(iconv_t cd) const { iconv_close(cd); }
};

// Converts bytes of a legacy character set to UTF-8; bytes it cannot convert are dropped.
void AppendConverted(std::string& out, const char* charset, std::string bytes) {
  iconv_t raw = iconv_open("UTF-8", charset);
  // A character set iconv cannot open loses its bytes.
  if (raw == reinterpret_cast<iconv_t>(-1)) return;
  std::unique_ptr<void, IconvCloser> cd(raw);
  char* in = bytes.data();
  std::size_t inLeft = bytes.size();
  // Room for four output bytes per input byte, plus 16.
  std::string buffer(bytes.size() * 4 + 16, '\0');
  char* outPtr = buffer.data();
  std::size_t outLeft = buffer.size();
  while (inLeft > 0) {
    // A call that converted all input returns other than -1; otherwise the byte at in is skipped
    // and conversion resumes after it.
    if (iconv(raw, &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1)) break;
    ++in;  // an invalid or incomplete sequence: skip one byte and go on
    --inLeft;
  }
  // Only what iconv wrote is kept.
  out.append(buffer.data(), static_cast<std::size_t>(outPtr - buffer.data()));
}

}  // namespace

// Latin-1 bytes are their own code points: 0xE9 becomes C3 A9.
std::string Latin1ToUtf8(std::string_view latin1) {
  std::string out;
  for (unsigned char c : latin1) PutUtf8(out, c);
  return out;
}

std::string CompoundTextToUtf8(std::string_view text) {
  // Before any designation, GL is ASCII and GR is Latin-1.
  Designation gl{Charset::Ascii}, gr{Charset::Latin1};
  bool glDouble = false, grDouble = false;
  std::string out;
  std::string pending;  // bytes of one legacy character set, converted together
  const char* pendingCharset = nullptr;
  auto flush = [&] {
    if (!pending.empty()) AppendConverted(out, pendingCharset, pending);
    pending.clear();
    pendingCharset = nullptr;
  };
  auto queue = [&](const char* charset, std::string_view bytes) {
    // A run holds bytes of one set only, so a different set flushes the run first.
    if (pendingCharset != charset) flush();
    pendingCharset = charset;
    pending += bytes;
  };

  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == static_cast<unsigned char>(ESC)) {
      flush();
      const std::string_view rest = text.substr(i + 1);
      auto at = [&](std::size_t k) { return k < rest.size() ? rest[k] : '\0'; };
      // ESC, the intermediate and the final are consumed; at() gives '\0' past the end, so a
      // cut-off escape designates None.
      if (at(0) == '(' ) {
        gl = Designate94(at(1)), glDouble = false, i += 3;
      } else if (at(0) == ')') {
        gr = Designate94(at(1)), grDouble = false, i += 3;
      } else if (at(0) == '-') {
        gr = Designate96(at(1)), grDouble = false, i += 3;
      } else if (at(0) == '$' && at(1) == '(') {
        gl = Designate94x94(at(2)), glDouble = true, i += 4;
      } else if (at(0) == '$' && at(1) == ')') {
        gr = Designate94x94(at(2)), grDouble = true, i += 4;
      } else if (at(0) == '%' && at(1) == 'G') {  // UTF-8 up to ESC % @
        const std::size_t start = i + 3;
        // The segment is copied as is; without ESC % @ it runs to the end of the text.
        const std::size_t end = text.find("\x1B%@", start);
        out += text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        i = end == std::string_view::npos ? text.size() : end + 3;
      } else if (at(0) == '%' && at(1) == '/' && rest.size() >= 5) {  // extended segment: skip it
        // Two length bytes of seven bits each: M = 0x81, L = 0x82 give 1 * 128 + 2 = 130, so ESC %
        // / F M L and the 130 bytes after them are skipped.
        const std::size_t length = (static_cast<unsigned char>(at(3)) & 0x7F) * 128 + (static_cast<unsigned char>(at(4)) & 0x7F);
        i += 6 + length;
      } else {
        i += 2;  // an escape this decoder does not know
      }
      continue;
    }
    if (c == CSI) {  // direction control: skip up to its final byte
      flush();
      ++i;
      while (i < text.size() && (static_cast<unsigned char>(text[i]) < 0x40 || static_cast<unsigned char>(text[i]) > 0x7E)) ++i;
      ++i;
      continue;
    }
    // The high bit chooses the half, and so the designation that decodes the byte.
    const bool right = c >= 0x80;
    const Designation& set = right ? gr : gl;
    const bool twoBytes = right ? grDouble : glDouble;
    // C0 and C1 controls, with 0x7F and 0xFF, are never graphic in either half.
    if ((c & 0x7F) < 0x20 || (c & 0x7F) == 0x7F) {
      // Controls: newline and tab stay, and the zero byte, which ends the text for its reader.
      flush();
      if (c == '\n' || c == '\t' || c == '\0') out += static_cast<char>(c);
      ++i;
      continue;
    }
    // Two-byte sets always take two bytes; a pair of a set other than EUC, or a lead byte at the
    // very end, is dropped.
    if (twoBytes) {
      if (i + 1 < text.size() && set.charset == Charset::Euc) {
        // Setting the high bit turns GL form into EUC form: 0x30 0x21 becomes 0xB0 0xA1.
        const char pair[2] = {static_cast<char>(c | 0x80), static_cast<char>(text[i + 1] | 0x80)};
        queue(set.iconvName, std::string_view(pair, 2));
      }
      i += 2;
      continue;
    }
    flush();
    switch (set.charset) {
      case Charset::Ascii: out += static_cast<char>(c & 0x7F); break;
      case Charset::Latin1: PutUtf8(out, c | 0x80); break;
      case Charset::Kana:
        // Bytes 0x21..0x5F map to U+FF61..U+FF9F; 0x21 gives 0xFF61.
        if ((c & 0x7F) >= 0x21 && (c & 0x7F) <= 0x5F) PutUtf8(out, 0xFF61 + (c & 0x7F) - 0x21);
        break;
      case Charset::Iso8859: {
        // The byte is put in the right half, where the ISO 8859 sets keep these characters,
        // whichever half it arrived in.
        const char byte = static_cast<char>(c | 0x80);
        queue(set.iconvName, std::string_view(&byte, 1));
        break;
      }
      default: break;  // an unknown set: drop the byte
    }
    ++i;
  }
  flush();
  return out;
}

}  // namespace x11
