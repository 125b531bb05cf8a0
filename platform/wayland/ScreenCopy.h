#pragma once
// One copy of the screen: a rectangle of one output, through the protocol the connection
// chose (ext-image-copy-capture where offered, else wlr-screencopy); how wl_shm buffers
// read as our bitmaps.
#include <cstdint>
#include <memory>
#include <optional>

#include "gfx/Bitmap.h"
#include "gfx/PixelFormat.h"
#include "gfx/Types.h"
#include "platform/wayland/WaylandConnection.h"

namespace wayland {

// How the rows of a wl_shm format read as our pixel formats: 32-bit formats whose bytes
// run blue, green, red, x are pf32bit as they are; those that run red, green, blue, x are
// pf32bit with red and blue exchanged; 5-6-5 and x-5-5-5 are pf16bit and pf15bit.
struct TShmLayout {
  gfx::TPixelFormat format;
  bool swapRedBlue;
};
// nullopt for a format we cannot read.
std::optional<TShmLayout> LayoutOf(std::uint32_t shmFormat);
// The bytes a pixel takes in the buffer: 4, or 2 for the 16-bit formats.
inline int BytesPerPixel(const TShmLayout& layout) { return layout.format == gfx::pf32bit ? 4 : 2; }
// The format a copy's picture takes: 32-bit rows come as the encoders take them, 24 bits
// (the unused byte dropped in the same pass), 16-bit rows as they are.
inline gfx::TPixelFormat PictureFormat(const TShmLayout& layout) {
  return layout.format == gfx::pf32bit ? gfx::pf24bit : layout.format;
}

// Copies the rectangle (the output's own logical coordinates, inside the output) without
// the pointer, through connection.CopyProtocol(). The bitmap has the buffer's size (the rectangle times the output's scale),
// the pixel format of the buffer's format, and rows top first as the screen shows them.
// A copy the compositor refuses, or a buffer format we cannot read, raises
// EScreenReadError (ScreenReadFailedText), as does a connection offering no copy protocol;
// a broken connection raises EWaylandError.
std::unique_ptr<gfx::TBitmap> CopyOutputRegion(WaylandConnection& connection, const TOutput& output,
                                               const gfx::TRect& region);

// Copies the rows of a shared-memory buffer into the bitmap, which has the buffer's width
// and height, and layout.format or (for a 32-bit layout) pf24bit: bottom row first when
// yInvert.
void CopyRows(const std::uint8_t* pixels, int stride, const TShmLayout& layout, bool yInvert, gfx::TBitmap& bitmap);

}  // namespace wayland
