#pragma once
// One output's copy through ext-image-copy-capture: the protocol captures a whole output,
// from which the rectangle asked for is cut.
#include <memory>

#include "platform/wayland/OutputCopy.h"

namespace wayland {

// StartOutputCopy's promise, through ext-image-copy-capture: the picture is the rectangle
// in the buffer's pixels (times the output's scale, integer or fractional). A frame failed
// because the output changed under it is tried once more; another failed frame, a stopped
// session, a format or transform we cannot read raise EScreenReadError
// (ScreenReadFailedText).
std::unique_ptr<TOutputCopy> StartImageCopy(WaylandConnection& connection, const TOutput& output,
                                            const gfx::TRect& region, std::size_t slot, TPictureArrived arrived);

}  // namespace wayland
