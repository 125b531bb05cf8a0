// The screen layouts the desktops hand over, read into the encoders' blue, green, red rows.
// The expected bytes are worked out by hand: 5- and 6-bit channels widen by repeating their
// top bits (0b10000 -> 0x84, 0b100000 -> 0x82, 0b00001 -> 8), straight alpha over black is
// the channel times alpha / 255 rounded (200 at alpha 128 -> 100.4 -> 100, 1 at 127 -> 0.498 -> 0).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gfx/PixelRows.h"

namespace {

TEST(SourceRows, EveryLayoutReadsIntoBlueGreenRed) {
  struct Case {
    const char* name;
    gfx::TSourceLayout layout;
    std::vector<std::uint8_t> source;  // two pixels
    std::vector<std::uint8_t> want;
  };
  const Case cases[] = {
      {"BGRX", gfx::slBGRX, {10, 20, 30, 99, 40, 50, 60, 0}, {10, 20, 30, 40, 50, 60}},
      {"RGBX", gfx::slRGBX, {10, 20, 30, 99, 40, 50, 60, 0}, {30, 20, 10, 60, 50, 40}},
      {"premultiplied ARGB", gfx::slPremultipliedARGB, {100, 50, 25, 128, 7, 8, 9, 0}, {100, 50, 25, 7, 8, 9}},
      {"straight ARGB, half", gfx::slStraightARGB, {200, 255, 1, 128, 1, 255, 128, 127}, {100, 128, 1, 0, 127, 64}},
      {"straight ARGB, opaque and clear", gfx::slStraightARGB, {10, 20, 30, 255, 10, 20, 30, 0}, {10, 20, 30, 0, 0, 0}},
      {"5-6-5", gfx::slRGB565, {0x10, 0x84, 0x21, 0x08}, {0x84, 0x82, 0x84, 8, 4, 8}},
      {"5-6-5 white", gfx::slRGB565, {0xFF, 0xFF, 0x00, 0x00}, {255, 255, 255, 0, 0, 0}},
      {"x-5-5-5, the top bit unused", gfx::slRGB555, {0x10, 0x42, 0x00, 0xFC}, {0x84, 0x84, 0x84, 0, 0, 255}},
      {"5-6-5 big-endian", gfx::slRGB565BigEndian, {0x84, 0x10, 0xF8, 0x00}, {0x84, 0x82, 0x84, 0, 0, 255}},
      {"x-5-5-5 big-endian", gfx::slRGB555BigEndian, {0x42, 0x10, 0x00, 0x1F}, {0x84, 0x84, 0x84, 255, 0, 0}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.source.size(), 2u * gfx::SourceBytesPerPixel(c.layout)) << c.name;
    std::vector<std::uint8_t> got(6, 0xEE);
    gfx::ChooseSourceRow(c.layout)(c.source.data(), got.data(), 2);
    EXPECT_EQ(got, c.want) << c.name;

    // The 4-byte layouts in place, as a bitmap converts its own rows.
    if (gfx::SourceBytesPerPixel(c.layout) != 4) continue;
    std::vector<std::uint8_t> row = c.source;
    gfx::ChooseSourceRow(c.layout)(row.data(), row.data(), 2);
    EXPECT_EQ(std::vector<std::uint8_t>(row.begin(), row.begin() + 6), c.want) << c.name << " in place";
  }
}

// Whole screens go through the 4-byte layouts several pixels a step: every width from one
// to nine (whole steps and every remainder) must give what each pixel gives alone, into
// another buffer, in place, and in place a few bytes lower (a bitmap's later rows, whose
// 24-bit stride is shorter than their 32-bit one).
TEST(SourceRows, FourByteLayoutsGiveTheSameBytesAtEveryWidth) {
  for (gfx::TSourceLayout layout : {gfx::slBGRX, gfx::slRGBX, gfx::slPremultipliedARGB, gfx::slStraightARGB}) {
    const gfx::SourceRowToBGR24 convert = gfx::ChooseSourceRow(layout);
    for (int width = 1; width <= 9; ++width) {
      SCOPED_TRACE(testing::Message() << "layout " << layout << ", width " << width);
      std::vector<std::uint8_t> source(4 * width);
      for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<std::uint8_t>(i * 37 + 11);
      std::vector<std::uint8_t> want(3 * width);
      for (int x = 0; x < width; ++x) convert(source.data() + 4 * x, want.data() + 3 * x, 1);

      std::vector<std::uint8_t> got(3 * width + 4, 0xEE);
      convert(source.data(), got.data(), width);
      EXPECT_EQ(std::vector<std::uint8_t>(got.begin(), got.begin() + 3 * width), want);
      EXPECT_EQ(got[3 * width], 0xEE) << "written past the row";

      for (int lower : {0, 4, 12}) {
        std::vector<std::uint8_t> buffer(lower + source.size());
        std::copy(source.begin(), source.end(), buffer.begin() + lower);
        convert(buffer.data() + lower, buffer.data(), width);
        EXPECT_EQ(std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + 3 * width), want) << lower << " lower";
      }
    }
  }
}

TEST(SourceRows, AnyOtherLayoutThroughItsMasks) {
  struct Case {
    const char* name;
    gfx::TMaskedLayout layout;
    std::vector<std::uint8_t> source;
    std::vector<std::uint8_t> want;
  };
  const Case cases[] = {
      // red 1023, green 0, blue 0 ; red 0, green 512 (512 * 255 / 1023 = 127.6 rounds to 128), blue 1023
      {"10-10-10", {4, true, 0x3FF00000, 0xFFC00, 0x3FF}, {0x00, 0x00, 0xF0, 0x3F, 0xFF, 0x03, 0x08, 0x00},
       {0, 0, 255, 255, 128, 0}},
      {"packed 24 bits, most significant byte first", {3, false, 0xFF0000, 0xFF00, 0xFF}, {3, 2, 1, 6, 5, 4},
       {1, 2, 3, 4, 5, 6}},
      {"2-bit channels", {1, true, 0x30, 0x0C, 0x03}, {0x39, 0x06}, {0x55, 0xAA, 0xFF, 0xAA, 0x55, 0}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> got(6, 0xEE);
    gfx::MaskedRowToBGR24(c.layout, c.source.data(), got.data(), 2);
    EXPECT_EQ(got, c.want) << c.name;
  }
}

}  // namespace
