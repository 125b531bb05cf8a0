#pragma once
// The desktop as the outputs tile it: its bounds, and a copy of any rectangle of it
// gathered from every output the rectangle touches.
#include <memory>
#include <vector>

#include "gfx/Bitmap.h"
#include "gfx/Types.h"
#include "platform/wayland/WaylandConnection.h"

namespace wayland {

// The smallest rectangle holding every output, in logical coordinates; empty when there
// is no output.
gfx::TRect DesktopBounds(const std::vector<std::unique_ptr<TOutput>>& outputs);

// The rectangle's pixels (logical desktop coordinates). The bitmap is the rectangle times
// the largest scale among the outputs it touches, so no output loses detail; an output of
// a smaller scale is enlarged to it. Parts that no output shows stay black. A rectangle
// inside one output comes back in that output's own pixel format, others as pf32bit.
std::unique_ptr<gfx::TBitmap> CopyDesktopRegion(WaylandConnection& connection, const gfx::TRect& rect);

// Draws the piece into target (canvas pixels) of a pf32bit canvas, stretched to its size
// by taking the nearest pixel; the piece is converted to pf32bit first.
void Paste(gfx::TBitmap& piece, gfx::TBitmap& canvas, const gfx::TRect& target);

// The overlap of two rectangles; empty (zero size) when they do not meet.
gfx::TRect Intersect(const gfx::TRect& a, const gfx::TRect& b);

}  // namespace wayland
