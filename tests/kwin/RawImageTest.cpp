// KWin's raw pictures into capture bitmaps: the three 32-bit formats, the crop, the
// shadow margins around a frame, and the pictures that are refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/ports/ScreenReadError.h"
#include "platform/kwin/RawImage.h"

namespace {

using kwin::TRawImage;

// A picture of width x height with `pad` spare bytes after each row, every pixel the
// 0xAARRGGBB word `fill` in little-endian bytes.
TRawImage Picture(std::uint32_t format, std::uint32_t width, std::uint32_t height, std::uint32_t fill,
                  std::uint32_t pad = 8) {
  TRawImage image{width, height, width * 4 + pad, format, {}};
  image.pixels.assign(static_cast<std::size_t>(image.stride) * height, 0xEE);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      std::uint8_t* p = &image.pixels[y * image.stride + x * 4];
      for (int b = 0; b < 4; ++b) p[b] = static_cast<std::uint8_t>(fill >> (8 * b));
    }
  }
  return image;
}

void SetPixel(TRawImage& image, std::uint32_t x, std::uint32_t y, std::uint32_t argb) {
  for (int b = 0; b < 4; ++b) image.pixels[y * image.stride + x * 4 + b] = static_cast<std::uint8_t>(argb >> (8 * b));
}

// Blue, green, red of the bitmap's pixel.
std::string Bgr(const gfx::TBitmap& bitmap, int x, int y) {
  const std::uint8_t* p = bitmap.ScanLine(y) + x * 3;
  char text[16];
  std::snprintf(text, sizeof text, "%02x%02x%02x", p[2], p[1], p[0]);
  return text;
}

TEST(RawImage, EachFormatGivesWhatThePixelShowsOverBlack) {
  struct Case {
    std::uint32_t format;
    std::uint32_t argb;
    const char* expected;  // red green blue / the spare byte
  };
  const Case cases[] = {
      {kwin::RawRGB32, 0x12C08040, "c08040"},                  // the alpha byte means nothing
      {kwin::RawARGB32, 0xFFC08040, "c08040"},                 // opaque
      {kwin::RawARGB32, 0x80C08040, "604020"},                 // half: each channel halved, rounded
      {kwin::RawARGB32, 0x00C08040, "000000"},                 // transparent: black
      {kwin::RawARGB32Premultiplied, 0x80604020, "604020"},    // already multiplied
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    TRawImage image = Picture(c.format, 3, 2, 0xFF000000);
    SetPixel(image, 2, 1, c.argb);
    const auto bitmap = kwin::ToBitmap(image, {0, 0, 3, 2});
    ASSERT_EQ(bitmap->PixelFormat(), gfx::pf24bit);
    ASSERT_EQ(bitmap->Width(), 3);
    ASSERT_EQ(bitmap->Height(), 2);
    EXPECT_EQ(Bgr(*bitmap, 2, 1), c.expected);
    EXPECT_EQ(Bgr(*bitmap, 0, 0), "000000");
  }
}

TEST(RawImage, CropTakesTheRectangleFromThePictureRowsTopDown) {
  TRawImage image = Picture(kwin::RawRGB32, 5, 4, 0xFF000000);
  SetPixel(image, 1, 1, 0xFFFF0000);  // red at the crop's top-left corner
  SetPixel(image, 3, 2, 0xFF0000FF);  // blue at its bottom-right corner
  const auto bitmap = kwin::ToBitmap(image, {1, 1, 4, 3});
  ASSERT_EQ(bitmap->Width(), 3);
  ASSERT_EQ(bitmap->Height(), 2);
  EXPECT_EQ(Bgr(*bitmap, 0, 0), "ff0000");
  EXPECT_EQ(Bgr(*bitmap, 2, 1), "0000ff");
  EXPECT_EQ(Bgr(*bitmap, 1, 0), "000000");
}

TEST(RawImage, RefusesOtherFormatsShortPicturesAndCropsOutside) {
  const auto message = [](const TRawImage& image, const gfx::TRect& crop) -> std::string {
    try {
      kwin::ToBitmap(image, crop);
    } catch (const app::EScreenReadError& e) {
      return e.what();
    }
    return "no error";
  };
  // QImage's RGB888 (13): three bytes a pixel, not one of ours.
  EXPECT_EQ(message(Picture(13, 2, 2, 0), {0, 0, 2, 2}),
            "KWin から読めない形式の画像が届きました（QImage の形式 13）。保存していません");
  const std::string incomplete = "KWin から届いた画像が不完全です。保存していません";
  TRawImage shortPicture = Picture(kwin::RawRGB32, 4, 3, 0);
  shortPicture.pixels.resize(shortPicture.pixels.size() - 8 - 1);  // the last row one byte short
  EXPECT_EQ(message(shortPicture, {0, 0, 4, 3}), incomplete);
  TRawImage narrowStride = Picture(kwin::RawRGB32, 4, 3, 0);
  narrowStride.stride = 12;
  EXPECT_EQ(message(narrowStride, {0, 0, 4, 3}), incomplete);
  EXPECT_EQ(message(Picture(kwin::RawRGB32, 4, 3, 0), {0, 0, 5, 3}), incomplete);
  EXPECT_EQ(message(Picture(kwin::RawRGB32, 4, 3, 0), {-1, 0, 3, 3}), incomplete);
}

TEST(RawImage, DescriptionComesFromTheResults) {
  const dbus::TVardict results{{"type", std::string("raw")},
                               {"width", std::uint64_t{320}},
                               {"height", std::uint64_t{200}},
                               {"stride", std::uint64_t{1280}},
                               {"format", std::uint64_t{6}},
                               {"windowId", std::string("{0}")}};
  const TRawImage image = kwin::DescribeRawImage(results);
  EXPECT_EQ(image.width, 320u);
  EXPECT_EQ(image.height, 200u);
  EXPECT_EQ(image.stride, 1280u);
  EXPECT_EQ(image.format, 6u);

  dbus::TVardict png = results;
  png["type"] = std::string("png");
  EXPECT_THROW(kwin::DescribeRawImage(png), app::EScreenReadError);
  dbus::TVardict noStride = results;
  noStride.erase("stride");
  EXPECT_THROW(kwin::DescribeRawImage(noStride), app::EScreenReadError);
}

// A 4x3 frame at (2, 1) in an 8x6 capture whose margins hold a translucent shadow.
TRawImage FrameWithShadow(std::uint32_t format) {
  TRawImage image = Picture(format, 8, 6, 0x40000000);
  for (std::uint32_t y = 1; y < 4; ++y) {
    for (std::uint32_t x = 2; x < 6; ++x) SetPixel(image, x, y, 0xFF336699);
  }
  SetPixel(image, 2, 1, 0x00000000);  // a rounded corner of the frame: transparent
  return image;
}

TEST(RawImage, FindFrameCutsTheShadowMarginsAway) {
  for (const std::uint32_t format : {kwin::RawARGB32, kwin::RawARGB32Premultiplied}) {
    const auto frame = kwin::FindFrame(FrameWithShadow(format), 4, 3);
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(*frame, (gfx::TRect{2, 1, 6, 4}));
  }
  // A capture of the frame's own size is the frame, whatever its pixels.
  EXPECT_EQ(kwin::FindFrame(Picture(kwin::RawARGB32, 4, 3, 0x10000000), 4, 3), (gfx::TRect{0, 0, 4, 3}));
  // Opaque pixels that do not bound the frame's size (a translucent window): not found.
  EXPECT_FALSE(kwin::FindFrame(FrameWithShadow(kwin::RawARGB32), 5, 3).has_value());
  EXPECT_FALSE(kwin::FindFrame(Picture(kwin::RawARGB32, 8, 6, 0x40000000), 4, 3).has_value());
}

}  // namespace
