/*
 * Turns a capture's results and piped bytes into pictures. DescribeRawImage fills a TRawImage's
 * size, stride and format, and the caller moves the pixels in afterwards. ToBitmap maps the format
 * to a row layout, checks that the bytes and the crop fit, then converts the crop row by row into
 * a 24-bit bitmap. FindFrame bounds the fully opaque pixels and accepts the box only when it has
 * the frame's size. CheckComplete guards every pixel access in both.
 */
#include "platform/kwin/RawImage.h"

#include <string>

#include "app/ports/ScreenReadError.h"
#include "gfx/PixelRows.h"
#include "platform/kwin/KWinTexts.h"

namespace kwin {

namespace {

// The 32-bit word is 0xAARRGGBB in the machine's (little-endian) order: bytes B, G, R, A.
// Rows come out as the encoders take them, blue, green, red: one pass, no 32-bit copy.
std::optional<gfx::TSourceLayout> LayoutOf(std::uint32_t format) {
  switch (format) {
    case RawRGB32: return gfx::slBGRX;
    case RawARGB32Premultiplied: return gfx::slPremultipliedARGB;
    case RawARGB32: return gfx::slStraightARGB;
    default: return std::nullopt;
  }
}

// A missing, negative or over-32-bit value raises IncompletePicture instead of being wrapped into
// a wrong size.
std::uint32_t Field(const dbus::TVardict& results, const char* key) {
  const auto value = dbus::AsInteger(results, key);
  if (!value || *value < 0 || *value > UINT32_MAX) throw app::EScreenReadError(Msg::IncompletePicture);
  return static_cast<std::uint32_t>(*value);
}

// RGB32's alpha byte is undefined, so it counts as opaque; otherwise the alpha is byte 3 of the
// pixel (B, G, R, A). The caller must have run CheckComplete.
std::uint8_t Alpha(const TRawImage& image, std::uint32_t x, std::uint32_t y) {
  if (image.format == RawRGB32) return 0xFF;
  return image.pixels[static_cast<std::size_t>(y) * image.stride + x * 4 + 3];
}

void CheckComplete(const TRawImage& image) {
  const std::uint64_t rowBytes = std::uint64_t{image.width} * 4;
  // The last row needs no padding to the stride: width 10, stride 48, height 3 gives 48*2+40 = 136
  // bytes. Height 0 needs none, which also keeps height-1 from wrapping.
  const std::uint64_t needed = image.height == 0 ? 0 : std::uint64_t{image.stride} * (image.height - 1) + rowBytes;
  if (image.stride < rowBytes || image.pixels.size() < needed) throw app::EScreenReadError(Msg::IncompletePicture);
}

}  // namespace

TRawImage DescribeRawImage(const dbus::TVardict& results) {
  // A result without "type" counts as raw.
  if (dbus::AsString(results, "type").value_or("raw") != "raw") throw app::EScreenReadError(Msg::IncompletePicture);
  TRawImage image;
  image.width = Field(results, "width");
  image.height = Field(results, "height");
  image.stride = Field(results, "stride");
  image.format = Field(results, "format");
  return image;
}

std::unique_ptr<gfx::TBitmap> ToBitmap(const TRawImage& image, const gfx::TRect& crop) {
  const std::optional<gfx::TSourceLayout> layout = LayoutOf(image.format);
  if (!layout) throw app::EScreenReadError(Msg::Fill(Msg::UnsupportedFormat, std::to_string(image.format)));
  CheckComplete(image);
  // Right and Bottom are exclusive, and the signs are checked before the casts so that a negative
  // edge cannot pass as a huge unsigned one.
  if (crop.Left < 0 || crop.Top < 0 || crop.Right < crop.Left || crop.Bottom < crop.Top ||
      static_cast<std::uint32_t>(crop.Right) > image.width || static_cast<std::uint32_t>(crop.Bottom) > image.height) {
    throw app::EScreenReadError(Msg::IncompletePicture);
  }

  const gfx::SourceRowToBGR24 copyRow = gfx::ChooseSourceRow(*layout);
  auto bitmap = std::make_unique<gfx::TBitmap>();
  bitmap->SetPixelFormat(gfx::pf24bit);
  bitmap->SetSize(crop.Width(), crop.Height());
  for (int y = 0; y < crop.Height(); ++y) {
    const std::uint8_t* src = image.pixels.data() + static_cast<std::size_t>(crop.Top + y) * image.stride +
                              static_cast<std::size_t>(crop.Left) * 4;
    copyRow(src, bitmap->ScanLine(y), crop.Width());
  }
  return bitmap;
}

std::optional<gfx::TRect> FindFrame(const TRawImage& image, int frameWidth, int frameHeight) {
  // A capture of exactly the frame's size is returned whole, without a scan and without looking at
  // its format.
  if (image.width == static_cast<std::uint32_t>(frameWidth) && image.height == static_cast<std::uint32_t>(frameHeight)) {
    return gfx::TRect{0, 0, frameWidth, frameHeight};
  }
  // An unknown format gives nullopt here rather than an error.
  if (!LayoutOf(image.format)) return std::nullopt;
  CheckComplete(image);
  // The bounds start inverted so that any opaque pixel narrows them; with none, right stays 0 and
  // the check below rejects it.
  std::uint32_t left = image.width, top = image.height, right = 0, bottom = 0;
  for (std::uint32_t y = 0; y < image.height; ++y) {
    for (std::uint32_t x = 0; x < image.width; ++x) {
      if (Alpha(image, x, y) != 0xFF) continue;
      left = std::min(left, x);
      right = std::max(right, x + 1);
      top = std::min(top, y);
      bottom = std::max(bottom, y + 1);
    }
  }
  // A frame of 800x600 with opaque pixels from (20,15) to (819,614) gives right 820 and bottom
  // 615, and both differences match.
  if (right <= left || right - left != static_cast<std::uint32_t>(frameWidth) ||
      bottom - top != static_cast<std::uint32_t>(frameHeight)) {
    return std::nullopt;
  }
  return gfx::TRect{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top), static_cast<std::int32_t>(right),
                    static_cast<std::int32_t>(bottom)};
}

}  // namespace kwin
