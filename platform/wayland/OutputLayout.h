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

// The rectangle's pixels (logical desktop coordinates) as the encoders' pf24bit picture.
// The bitmap is the rectangle times the largest scale among the outputs it touches, so no
// output loses detail; an output of a smaller scale is enlarged to it. A rectangle inside
// one output is that output's copy, at its buffer's size. Parts that no output shows stay
// black. Every output is asked for before any is waited for, and each piece is converted
// straight into its place as it arrives. Failures as FinishCopies.
std::unique_ptr<gfx::TBitmap> CopyDesktopRegion(WaylandConnection& connection, const gfx::TRect& rect);

// The overlap of two rectangles; empty (zero size) when they do not meet.
gfx::TRect Intersect(const gfx::TRect& a, const gfx::TRect& b);

}  // namespace wayland
