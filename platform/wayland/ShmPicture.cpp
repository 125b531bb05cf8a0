/*
 * Maps wl_shm pixel formats to the source layouts that the gfx row converters read. It also pastes
 * a shared-memory picture into a pf24bit canvas, converting each row and scaling by nearest pixel
 * in the same pass when the sizes differ.
 */
#include "platform/wayland/ShmPicture.h"

#include <wayland-client-protocol.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace wayland {

std::optional<gfx::TSourceLayout> LayoutOf(std::uint32_t shmFormat) {
  switch (shmFormat) {
    case WL_SHM_FORMAT_XRGB8888: return gfx::slBGRX;
    case WL_SHM_FORMAT_ARGB8888: return gfx::slPremultipliedARGB;
    case WL_SHM_FORMAT_XBGR8888:
    case WL_SHM_FORMAT_ABGR8888: return gfx::slRGBX;  // premultiplied: over black as it stands
    case WL_SHM_FORMAT_RGB565: return gfx::slRGB565;
    case WL_SHM_FORMAT_ARGB1555:
    case WL_SHM_FORMAT_XRGB1555: return gfx::slRGB555;
    default: return std::nullopt;
  }
}

void Paste(const TShmPicture& picture, gfx::TBitmap& canvas, const gfx::TRect& target) {
  const int width = target.Width(), height = target.Height();
  // An empty picture or an empty target draws nothing.
  if (picture.width <= 0 || picture.height <= 0 || width <= 0 || height <= 0) return;
  // Columns are clipped to the canvas. Example: target left -10, width 100 and canvas width 50
  // give left 10 and right min(100, 60) = 60.
  const int left = std::max(0, -target.Left), right = std::min(width, canvas.Width() - target.Left);
  if (right <= left) return;
  const gfx::SourceRowToBGR24 convert = gfx::ChooseSourceRow(picture.layout);
  const std::size_t pixelBytes = static_cast<std::size_t>(gfx::SourceBytesPerPixel(picture.layout));
  const bool sameSize = picture.width == width && picture.height == height;
  // Stretched: a picture row converted once, then its nearest pixels picked for each canvas row.
  std::vector<std::uint8_t> row(sameSize ? 0 : 3 * static_cast<std::size_t>(picture.width));
  int rowHeld = -1;
  for (int y = 0; y < height; ++y) {
    const int canvasY = target.Top + y;
    // Rows above or below the canvas are skipped, so the target may hang off any edge.
    if (canvasY < 0 || canvasY >= canvas.Height()) continue;
    std::uint8_t* to = canvas.ScanLine(canvasY) + 3 * static_cast<std::ptrdiff_t>(target.Left);
    if (sameSize) {
      convert(picture.Row(y) + pixelBytes * left, to + 3 * left, right - left);
      continue;
    }
    // The nearest picture row is floor(y*picture.height/height), computed in 64 bits. Example: y
    // 1079, picture height 2160 and target height 1080 give 2158.
    const int pictureY = static_cast<int>(std::int64_t{y} * picture.height / height);
    // rowHeld skips reconverting when neighbouring canvas rows map to the same picture row, as
    // each row does twice when enlarging by two.
    if (pictureY != rowHeld) convert(picture.Row(pictureY), row.data(), picture.width), rowHeld = pictureY;
    for (int x = left; x < right; ++x) {
      // Columns use the same floor mapping, picking the nearest picture pixel for each canvas
      // pixel.
      const int pictureX = static_cast<int>(std::int64_t{x} * picture.width / width);
      std::memcpy(to + 3 * x, row.data() + 3 * pictureX, 3);
    }
  }
}

}  // namespace wayland
