#pragma once
// A screen copy as the compositor wrote it into shared memory, and how it becomes part of
// the encoders' 24-bit picture: the rows are converted while they are placed, in one pass.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "gfx/Bitmap.h"
#include "gfx/PixelRows.h"
#include "gfx/Types.h"

namespace wayland {

// How a wl_shm format's pixels read; nullopt for a format we cannot read. Alpha in a
// wl_shm buffer is premultiplied: a screen copy's pixels stand as they are.
std::optional<gfx::TSourceLayout> LayoutOf(std::uint32_t shmFormat);

// A rectangle of a shared buffer: rows of stride bytes from its top-left pixel, stored
// bottom row first when yInvert.
struct TShmPicture {
  const std::uint8_t* pixels = nullptr;
  int stride = 0;
  gfx::TSourceLayout layout = gfx::slBGRX;
  int width = 0, height = 0;
  bool yInvert = false;

  // Row y as the screen shows it, counted from the top.
  const std::uint8_t* Row(int y) const {
    return pixels + static_cast<std::size_t>(yInvert ? height - 1 - y : y) * static_cast<std::size_t>(stride);
  }
};

// Draws the picture into target (canvas pixels) of a pf24bit canvas, stretched to the
// target's size by taking the nearest pixel; what falls outside the canvas is left out.
void Paste(const TShmPicture& picture, gfx::TBitmap& canvas, const gfx::TRect& target);

}  // namespace wayland
