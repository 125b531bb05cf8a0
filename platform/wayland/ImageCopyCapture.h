#pragma once
// One copy of the screen through ext-image-copy-capture: the protocol captures a whole
// output, from which the rectangle asked for is cut.
#include <memory>

#include "gfx/Bitmap.h"
#include "gfx/Types.h"
#include "platform/wayland/WaylandConnection.h"

namespace wayland {

// Copies the rectangle (the output's own logical coordinates, inside the output) without
// the pointer, as CopyOutputRegion promises: the bitmap is the rectangle in the buffer's
// pixels (times the output's scale), in the buffer format's pixel format. A frame failed
// because the output changed under it is tried once more; another failed frame,
// a stopped session, a format or transform we cannot read raise EScreenReadError
// (ScreenReadFailedText); a broken connection raises EWaylandError.
std::unique_ptr<gfx::TBitmap> CopyOutputImageRegion(WaylandConnection& connection, const TOutput& output,
                                                    const gfx::TRect& region);

}  // namespace wayland
