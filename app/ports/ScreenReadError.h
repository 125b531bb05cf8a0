#pragma once
// The error a desktop raises when it cannot read the screen whole: the press ends with
// the message in the error box, before any file is created.
#include <string>
#include <string_view>

#include "gfx/Errors.h"

namespace app {

inline constexpr text::Text ScreenReadFailedText{"screen.readFailed"};
inline constexpr text::Text WindowVanishedText{"screen.windowVanished"};

class EScreenReadError : public gfx::Exception {
 public:
  explicit EScreenReadError(std::string_view message) : gfx::Exception(std::string(message)) {}
};

}  // namespace app
