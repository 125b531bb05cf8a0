#pragma once
// The GIF encoder's error class (shared with the colour reduction; see gfx/GIFException.h).
#include "gfx/GIFException.h"

namespace gif {
using gfx::GIFException;
}  // namespace gif
