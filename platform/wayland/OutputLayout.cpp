/*
 * Derives the desktop's geometry from the outputs' logical rectangles and assembles a pf24bit
 * picture of a desktop rectangle from per-output copies. CopyDesktopRegion collects the outputs
 * the rectangle overlaps and the largest scale among them. It starts one copy per output, each
 * with its own pool slot, and then FinishCopies pastes each piece into the canvas as it arrives.
 */
#include "platform/wayland/OutputLayout.h"

#include <algorithm>

#include "platform/wayland/OutputCopy.h"

namespace wayland {

namespace {

// Zero or negative width or height counts as empty.
bool Empty(const gfx::TRect& r) { return r.Right <= r.Left || r.Bottom <= r.Top; }

}  // namespace

gfx::TRect Intersect(const gfx::TRect& a, const gfx::TRect& b) {
  const gfx::TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                     std::min(a.Bottom, b.Bottom)};
  // Example: {0,0,10,10} and {20,0,30,10} give {20,0,10,10}, whose right edge is not past its left
  // edge, so the result is the default rectangle.
  return Empty(r) ? gfx::TRect{} : r;
}

gfx::TRect DesktopBounds(const std::vector<std::unique_ptr<TOutput>>& outputs) {
  gfx::TRect bounds;
  bool first = true;
  for (const auto& output : outputs) {
    const gfx::TRect r = output->Logical();
    // Empty outputs are skipped so they cannot stretch the bounds; if every output is empty, the
    // bounds stay default.
    if (Empty(r)) continue;
    bounds = first ? r
                   : gfx::TRect{std::min(bounds.Left, r.Left), std::min(bounds.Top, r.Top),
                                std::max(bounds.Right, r.Right), std::max(bounds.Bottom, r.Bottom)};
    first = false;
  }
  return bounds;
}

std::unique_ptr<gfx::TBitmap> CopyDesktopRegion(WaylandConnection& connection, const gfx::TRect& rect) {
  auto canvas = std::make_unique<gfx::TBitmap>();
  canvas->SetPixelFormat(gfx::pf24bit);
  // An empty request returns a pf24bit bitmap whose size was never set.
  if (Empty(rect)) return canvas;

  // The outputs the rectangle touches, and the scale the picture takes.
  std::vector<std::pair<const TOutput*, gfx::TRect>> touched;
  int scale = 1;
  for (const auto& output : connection.Outputs()) {
    const gfx::TRect overlap = Intersect(rect, output->Logical());
    if (Empty(overlap)) continue;
    touched.emplace_back(output.get(), overlap);
    // scale starts at 1, so an output reporting a smaller scale cannot shrink the canvas.
    scale = std::max(scale, output->scale);
  }
  // Inside one output: the picture has its copy's size (its buffer's pixels, whatever the scale).
  const bool oneOutput = touched.size() == 1 && touched[0].second == rect;
  if (!oneOutput) canvas->SetSize(rect.Width() * scale, rect.Height() * scale);

  // Every output asked for at once; each piece drawn into the picture as it arrives.
  std::vector<std::unique_ptr<TOutputCopy>> copies;
  for (const auto& [output, overlap] : touched) {
    const gfx::TRect logical = output->Logical();
    const gfx::TRect local{overlap.Left - logical.Left, overlap.Top - logical.Top, overlap.Right - logical.Left,
                           overlap.Bottom - logical.Top};
    // Example: rect left 100, an overlap starting at 1920 and scale 2 give a target left of
    // (1920-100)*2 = 3640.
    const gfx::TRect target{(overlap.Left - rect.Left) * scale, (overlap.Top - rect.Top) * scale,
                            (overlap.Right - rect.Left) * scale, (overlap.Bottom - rect.Top) * scale};
    // copies.size() is read before push_back, so the slots run 0, 1, 2, and so on, distinct as the
    // pool rule requires.
    copies.push_back(StartOutputCopy(connection, *output, local, copies.size(),
                                     [&canvas, target, oneOutput](const TShmPicture& picture) {
                                       if (oneOutput) canvas->SetSize(picture.width, picture.height);
                                       Paste(picture, *canvas,
                                             oneOutput ? gfx::TRect{0, 0, picture.width, picture.height} : target);
                                     }));
  }
  FinishCopies(connection, copies);
  return canvas;
}

}  // namespace wayland
