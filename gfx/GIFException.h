#pragma once
// The error class of the GIF encoder and of the colour reduction under it: an
// invalid-graphic error carrying one fixed English message. It lives here, below both
// layers, so that a caller catches one type for either.
#include <string>
#include <string_view>

#include "gfx/Errors.h"

namespace gfx {

class GIFException : public EInvalidGraphic {
 public:
  explicit GIFException(std::string_view message) : EInvalidGraphic(std::string(message)) {}
};

}  // namespace gfx
