#pragma once
// One output's copy through wlr-screencopy, which copies the rectangle itself.
#include <memory>

#include "platform/wayland/OutputCopy.h"

namespace wayland {

// StartOutputCopy's promise, through wlr-screencopy: the compositor offers a buffer of its
// choice, we hand it one in that format, it writes the rectangle (in the output's buffer
// pixels) there. A refused copy or a format we cannot read raises EScreenReadError.
std::unique_ptr<TOutputCopy> StartScreenCopy(WaylandConnection& connection, const TOutput& output,
                                             const gfx::TRect& region, std::size_t slot, TPictureArrived arrived);

}  // namespace wayland
