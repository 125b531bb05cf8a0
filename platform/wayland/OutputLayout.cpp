#include "platform/wayland/OutputLayout.h"

#include <algorithm>
#include <cstring>

#include "platform/wayland/ScreenCopy.h"

namespace wayland {

namespace {

bool Empty(const gfx::TRect& r) { return r.Right <= r.Left || r.Bottom <= r.Top; }

}  // namespace

gfx::TRect Intersect(const gfx::TRect& a, const gfx::TRect& b) {
  const gfx::TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                     std::min(a.Bottom, b.Bottom)};
  return Empty(r) ? gfx::TRect{} : r;
}

gfx::TRect DesktopBounds(const std::vector<std::unique_ptr<TOutput>>& outputs) {
  gfx::TRect bounds;
  bool first = true;
  for (const auto& output : outputs) {
    const gfx::TRect r = output->Logical();
    if (Empty(r)) continue;
    bounds = first ? r
                   : gfx::TRect{std::min(bounds.Left, r.Left), std::min(bounds.Top, r.Top),
                                std::max(bounds.Right, r.Right), std::max(bounds.Bottom, r.Bottom)};
    first = false;
  }
  return bounds;
}

void Paste(gfx::TBitmap& piece, gfx::TBitmap& canvas, const gfx::TRect& target) {
  if (piece.Empty() || Empty(target)) return;
  if (piece.PixelFormat() != gfx::pf32bit) piece.SetPixelFormat(gfx::pf32bit);
  const int width = target.Width(), height = target.Height();
  const bool sameSize = piece.Width() == width && piece.Height() == height;
  for (int y = 0; y < height; ++y) {
    const int canvasY = target.Top + y;
    if (canvasY < 0 || canvasY >= canvas.Height()) continue;
    const std::uint8_t* from = piece.ScanLine(sameSize ? y : static_cast<int>(std::int64_t{y} * piece.Height() / height));
    std::uint8_t* to = canvas.ScanLine(canvasY);
    const int left = std::max(0, -target.Left), right = std::min(width, canvas.Width() - target.Left);
    if (sameSize) {
      if (right > left) std::memcpy(to + 4 * (target.Left + left), from + 4 * left, 4 * std::size_t(right - left));
      continue;
    }
    for (int x = left; x < right; ++x) {
      const int pieceX = static_cast<int>(std::int64_t{x} * piece.Width() / width);
      std::memcpy(to + 4 * (target.Left + x), from + 4 * pieceX, 4);
    }
  }
}

std::unique_ptr<gfx::TBitmap> CopyDesktopRegion(WaylandConnection& connection, const gfx::TRect& rect) {
  auto canvas = std::make_unique<gfx::TBitmap>();
  canvas->SetPixelFormat(gfx::pf32bit);
  if (Empty(rect)) return canvas;

  // The outputs the rectangle touches, and the scale the picture takes.
  std::vector<std::pair<const TOutput*, gfx::TRect>> touched;
  int scale = 1;
  for (const auto& output : connection.Outputs()) {
    const gfx::TRect overlap = Intersect(rect, output->Logical());
    if (Empty(overlap)) continue;
    touched.emplace_back(output.get(), overlap);
    scale = std::max(scale, output->scale);
  }

  // Inside one output: its own copy is the picture.
  if (touched.size() == 1 && touched[0].second == rect) {
    const TOutput& output = *touched[0].first;
    const gfx::TRect logical = output.Logical();
    const gfx::TRect local{rect.Left - logical.Left, rect.Top - logical.Top, rect.Right - logical.Left,
                           rect.Bottom - logical.Top};
    return CopyOutputRegion(connection, output, local);
  }

  canvas->SetSize(rect.Width() * scale, rect.Height() * scale);
  for (const auto& [output, overlap] : touched) {
    const gfx::TRect logical = output->Logical();
    const gfx::TRect local{overlap.Left - logical.Left, overlap.Top - logical.Top, overlap.Right - logical.Left,
                           overlap.Bottom - logical.Top};
    std::unique_ptr<gfx::TBitmap> piece = CopyOutputRegion(connection, *output, local);
    const gfx::TRect target{(overlap.Left - rect.Left) * scale, (overlap.Top - rect.Top) * scale,
                            (overlap.Right - rect.Left) * scale, (overlap.Bottom - rect.Top) * scale};
    Paste(*piece, *canvas, target);
  }
  return canvas;
}

}  // namespace wayland
