/*
 * Reads a whole file as bytes and cuts a text down to its last lines for failure messages.
 */
#include "tests/support/LogText.h"

#include <fstream>
#include <sstream>

namespace testsupport {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string LastLines(const std::string& text, std::size_t lines) {
  std::size_t start = text.size();
  for (std::size_t n = 0; n <= lines; ++n) {
    if (start == 0 || (start = text.rfind('\n', start - 1)) == std::string::npos) return text;
  }
  return text.substr(start + 1);
}

}  // namespace testsupport
