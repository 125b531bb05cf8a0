#include <cstring>

#include "gfx/Errors.h"

namespace gfx {

std::string SystemErrorText(int errorCode) {
  char buffer[256];
  // GNU strerror_r returns a pointer that may or may not be the buffer.
  const char* text = strerror_r(errorCode, buffer, sizeof buffer);
  return text ? std::string(text) : std::string();
}

// File names here are bytes in the locale's encoding, UTF-8 on the systems we run on.
std::string PathForMessage(const std::string& path) { return path; }

// The system's text says all there is.
std::string CreationRefusedHint(const std::string&, int) { return {}; }

}  // namespace gfx
