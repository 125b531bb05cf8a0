#include "text/FullWidth.h"

namespace text {

std::string FoldFullWidth(std::string_view utf8) {
  // U+FF01 to U+FF5E are EF BC 81..EF BC BF and EF BD 80..EF BD 9E in UTF-8.
  std::string folded;
  folded.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i]) == 0xEF) {
      const auto second = static_cast<unsigned char>(utf8[i + 1]);
      const auto third = static_cast<unsigned char>(utf8[i + 2]);
      if ((second == 0xBC || second == 0xBD) && third >= 0x80 && third <= 0xBF) {
        const char32_t c = 0xF000 | char32_t(second & 0x3F) << 6 | (third & 0x3F);
        if (c != FoldFullWidth(c)) {
          folded += static_cast<char>(FoldFullWidth(c));
          i += 2;
          continue;
        }
      }
    }
    folded += utf8[i];
  }
  return folded;
}

}  // namespace text
