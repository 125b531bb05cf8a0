#pragma once
// The raw pictures KWin writes into our pipe, described by the call's results (width,
// height, stride and a QImage format number), turned into a capture bitmap.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "gfx/Bitmap.h"
#include "gfx/Types.h"
#include "platform/dbus/Vardict.h"

namespace kwin {

// QImage's format numbers of the 32-bit layouts KWin hands out: one 0xAARRGGBB word per
// pixel in the machine's byte order.
enum TRawFormat : std::uint32_t {
  RawRGB32 = 4,                 // alpha byte undefined, the picture is opaque
  RawARGB32 = 5,                // straight alpha
  RawARGB32Premultiplied = 6,   // colours already multiplied by alpha
};

struct TRawImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t stride = 0;
  std::uint32_t format = 0;
  std::vector<std::uint8_t> pixels;  // what came through the pipe
};

// The picture's description from a capture call's results. A type other than "raw" or a
// missing or unusable field raises EScreenReadError with the user's text.
TRawImage DescribeRawImage(const dbus::TVardict& results);

// The part `crop` of the picture (in its pixels; it must lie inside) as a pf24bit bitmap,
// the encoders' own format: blue, green, red. Translucent pixels are laid over black, as on an empty desktop.
// Raises EScreenReadError for a format other than the three above (naming its number),
// or when fewer bytes came than the description needs.
std::unique_ptr<gfx::TBitmap> ToBitmap(const TRawImage& image, const gfx::TRect& crop);

// The frame inside a window capture that carries translucent shadow margins: the
// rectangle of `frameWidth` x `frameHeight` bounded by the picture's opaque pixels.
// A capture of exactly the frame's size is the frame; otherwise, when the opaque pixels
// do not bound a rectangle of that size (a translucent window), nullopt.
std::optional<gfx::TRect> FindFrame(const TRawImage& image, int frameWidth, int frameHeight);

}  // namespace kwin
