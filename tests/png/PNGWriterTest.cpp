// The PNG writer: chunk sequence and bodies, format decisions, image data framing, errors.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "gfx/Bytes.h"
#include "gfx/Errors.h"
#include "png/PNGDeflater.h"
#include "png/PNGErrors.h"
#include "png/PNGGraphic.h"
#include "png/PNGWriteStream.h"
#include "tests/png/PngTestKit.h"
#include "tests/support/Decoders.h"

using namespace png;
using pngtest::Chunk;
using Bytes = std::vector<std::uint8_t>;

namespace {

// The seed picks the pattern, so a mask made with another seed differs from its picture.
std::unique_ptr<gfx::TBitmap> Pattern(int w, int h, gfx::TPixelFormat f, unsigned seed = 1) {
  return testsupport::NewPatternBitmap(w, h, f, seed);
}

std::vector<Chunk> WriteChunks(TPNGWriteStream& writer, gfx::TBitmap& bitmap) {
  return pngtest::SplitChunks(pngtest::Write(writer, bitmap));
}

// An absent chunk gives an empty body, so a test can expect {} for "not written" with the same
// comparison it uses for a body.
Bytes ChunkData(const std::vector<Chunk>& chunks, const std::string& type) {
  const Chunk* c = pngtest::FindChunk(chunks, type);
  return c ? c->data : Bytes{};
}

bool Has(const std::vector<Chunk>& chunks, const std::string& type) { return pngtest::FindChunk(chunks, type) != nullptr; }

// Builds the expected tIME body for the current UTC time: the year as two big-endian bytes, then
// month, day, hour, minute and second. Tests read it before and after a save and accept either,
// which covers a second ticking over during the save.
Bytes TimeNow() {
  const std::time_t now = std::time(nullptr);
  const std::tm t = *std::gmtime(&now);
  const int year = t.tm_year + 1900;
  return {static_cast<std::uint8_t>(year >> 8), static_cast<std::uint8_t>(year), static_cast<std::uint8_t>(t.tm_mon + 1),
          static_cast<std::uint8_t>(t.tm_mday), static_cast<std::uint8_t>(t.tm_hour), static_cast<std::uint8_t>(t.tm_min),
          static_cast<std::uint8_t>(t.tm_sec)};
}

}  // namespace

// The default path a capture takes: a 24-bit bitmap saved through TPNGGraphic. IHDR holds width 5
// and height 3 as big-endian numbers, then bit depth 8, colour type 2 (RGB), and zeros for
// compression, filter and interlace.
TEST(PNGWriter, TheCaptureRoad) {
  auto bitmap = Pattern(5, 3, gfx::pf24bit);
  TPNGGraphic graphic;
  graphic.Assign(bitmap.get());
  const Bytes before = TimeNow();
  const auto chunks = pngtest::SplitChunks(pngtest::Save(graphic));
  const Bytes after = TimeNow();

  EXPECT_EQ(pngtest::ChunkTypes(chunks),
            (std::vector<std::string>{"IHDR", "tIME", "tEXt", "tpNG", "gAMA", "IDAT", "IEND"}));
  EXPECT_EQ(ChunkData(chunks, "IHDR"), (Bytes{0, 0, 0, 5, 0, 0, 0, 3, 8, 2, 0, 0, 0}));
  const Bytes time = ChunkData(chunks, "tIME");
  EXPECT_TRUE(time == before || time == after) << "the UTC time of saving";
  // The Software tEXt is a keyword, a zero byte, then the text, 23 bytes in all. The 8-byte tpNG
  // body has 0 at byte 4, the byte other tests see set to 1 when a row key and hook are in use.
  const Chunk& text = chunks[2];
  EXPECT_EQ(text.length, 23u);
  EXPECT_EQ(std::string(text.data.begin(), text.data.end()), std::string("Software\0KORPNG ver 3.4", 23));
  EXPECT_EQ(chunks[3].length, 8u);
  EXPECT_EQ(chunks[3].data, (Bytes{'K', 'O', 'R', '3', 0, 0, 0, 0}));
  EXPECT_EQ(ChunkData(chunks, "gAMA"), (Bytes{0, 0, 0xB1, 0x8F})) << "45455";
  EXPECT_EQ(chunks.back().length, 0u);

  // Each inflated row is one filter byte plus 5*3 samples, 16 bytes, for 3 rows. Scan lines are
  // stored blue, green, red, so source bytes 2, 1, 0 of a pixel become output bytes 1, 2, 3.
  const Bytes rows = pngtest::InflateImageData(chunks);
  ASSERT_EQ(rows.size(), 3u * (1 + 15));
  for (int y = 0; y < 3; ++y) {
    const std::uint8_t* src = std::as_const(*bitmap).ScanLine(y);
    const std::uint8_t* row = rows.data() + y * 16;
    EXPECT_EQ(row[0], 0) << "filter None";
    for (int x = 0; x < 5; ++x) {
      EXPECT_EQ(row[1 + 3 * x], src[3 * x + 2]) << "red " << x << "," << y;
      EXPECT_EQ(row[2 + 3 * x], src[3 * x + 1]) << "green " << x << "," << y;
      EXPECT_EQ(row[3 + 3 * x], src[3 * x]) << "blue " << x << "," << y;
    }
  }
}

// Each case gives a source format, the Grayscale flag and whether a same-size 8-bit mask is
// offered, with the expected IHDR depth and colour type (0 gray, 2 RGB, 3 palette, 4 gray+alpha, 6
// RGBA). The mask turns 2 into 6 and 0 into 4 at depth 8. It is ignored for palette output and for
// 4-bit gray.
TEST(PNGWriter, FormatTable) {
  struct Case {
    gfx::TPixelFormat format;
    bool gray, mask;
    int depth, colourType;
  };
  const Case cases[] = {
      {gfx::pf1bit, false, false, 1, 3},  {gfx::pf4bit, false, false, 4, 3},  {gfx::pf8bit, false, true, 8, 3},
      {gfx::pf15bit, false, false, 8, 2}, {gfx::pf16bit, false, true, 8, 6},  {gfx::pf24bit, false, false, 8, 2},
      {gfx::pf24bit, false, true, 8, 6},  {gfx::pf32bit, false, false, 8, 2}, {gfx::pfDevice, false, false, 8, 2},
      {gfx::pf1bit, true, false, 1, 0},   {gfx::pf4bit, true, true, 4, 0},    {gfx::pf8bit, true, false, 8, 0},
      {gfx::pf8bit, true, true, 8, 4},    {gfx::pf16bit, true, false, 8, 0},  {gfx::pf24bit, true, false, 8, 0},
      {gfx::pf32bit, true, true, 8, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "format " << int(c.format) << " gray " << c.gray << " mask " << c.mask);
    auto bitmap = Pattern(6, 4, c.format);
    auto mask = Pattern(6, 4, gfx::pf8bit, 2);
    TPNGWriteStream writer;
    writer.Grayscale = c.gray;
    if (c.mask) writer.AlphaSource = mask.get();
    const auto chunks = WriteChunks(writer, *bitmap);
    const Bytes ihdr = ChunkData(chunks, "IHDR");
    ASSERT_EQ(ihdr.size(), 13u);
    EXPECT_EQ(ihdr[8], c.depth);
    EXPECT_EQ(ihdr[9], c.colourType);
    EXPECT_EQ(Has(chunks, "PLTE"), c.colourType == 3);
    // PLTE must hold 3 bytes for each entry of the bitmap's colour table.
    if (c.colourType == 3) {
      EXPECT_EQ(ChunkData(chunks, "PLTE").size(), 3 * bitmap->ColorTable().size());
    }
    // By default sBIT appears only for 15- and 16-bit colour, whose channels carry fewer bits than
    // the 8 written.
    const bool fiveBitChannels = c.format == gfx::pf15bit || c.format == gfx::pf16bit;
    EXPECT_EQ(Has(chunks, "sBIT"), fiveBitChannels && !c.gray) << "sBIT by default only for 15- and 16-bit colour";
  }
}

// A mask is ignored, leaving colour type 2, when its size differs, when it is not 8-bit, when it
// is empty, or when it is the 24-bit source itself.
TEST(PNGWriter, MasksThatAreNotUsed) {
  auto bitmap = Pattern(6, 4, gfx::pf24bit);
  auto wrongSize = Pattern(6, 5, gfx::pf8bit);
  auto wrongFormat = Pattern(6, 4, gfx::pf24bit);
  gfx::TBitmap empty;
  const gfx::TBitmap* masks[] = {wrongSize.get(), wrongFormat.get(), &empty, bitmap.get()};
  for (const gfx::TBitmap* mask : masks) {
    TPNGWriteStream writer;
    writer.AlphaSource = mask;
    EXPECT_EQ(ChunkData(WriteChunks(writer, *bitmap), "IHDR")[9], 2);
  }
  // A mask that is the source itself.
  auto eightBit = Pattern(6, 4, gfx::pf8bit);
  // An 8-bit gray picture given itself as its own mask also stays plain gray (type 0), so a mask
  // that is the source is refused even when its size and format fit.
  TPNGWriteStream writer;
  writer.Grayscale = true;
  writer.AlphaSource = eightBit.get();
  EXPECT_EQ(ChunkData(WriteChunks(writer, *eightBit), "IHDR")[9], 0);
}

// tIME is written only for a valid date: a year above 0 (year 1 is accepted), month 1 to 12, day 1
// to 31, hour below 24, minute below 60, and second up to 60.
TEST(PNGWriter, TimeChunk) {
  struct Case {
    TPNGTime time;
    bool written;
  };
  const Case cases[] = {
      {{2024, 12, 31, 23, 59, 60}, true}, {{1, 1, 1, 0, 0, 0}, true},     {{2024, 13, 1, 0, 0, 0}, false},
      {{2024, 0, 1, 0, 0, 0}, false},     {{2024, 1, 0, 0, 0, 0}, false},  {{2024, 1, 32, 0, 0, 0}, false},
      {{2024, 1, 1, 24, 0, 0}, false},    {{2024, 1, 1, 0, 60, 0}, false}, {{2024, 1, 1, 0, 0, 61}, false},
      {{0, 1, 1, 0, 0, 0}, false},
  };
  auto bitmap = Pattern(2, 2, gfx::pf24bit);
  for (const Case& c : cases) {
    TPNGWriteStream writer;
    writer.UseCurrentTime = false;
    writer.ImageTime = &c.time;
    const auto chunks = WriteChunks(writer, *bitmap);
    EXPECT_EQ(Has(chunks, "tIME"), c.written) << int(c.time.Year) << "-" << int(c.time.Month) << "-" << int(c.time.Day)
                                              << " " << int(c.time.Hour) << ":" << int(c.time.Minute) << ":"
                                              << int(c.time.Second);
  }
  TPNGWriteStream writer;
  const TPNGTime t{2024, 12, 31, 23, 59, 60};
  writer.UseCurrentTime = false;
  writer.ImageTime = &t;
  // 2024 is 0x07E8, so the body starts 0x07, 0xE8, followed by the five one-byte fields.
  EXPECT_EQ(ChunkData(WriteChunks(writer, *bitmap), "tIME"), (Bytes{0x07, 0xE8, 12, 31, 23, 59, 60}));
  // With UseCurrentTime off and no ImageTime there is no time to write, so there is no tIME.
  writer.ImageTime = nullptr;
  EXPECT_FALSE(Has(WriteChunks(writer, *bitmap), "tIME")) << "no time record";
}

// A keyword of 79 bytes is accepted and one of 80 is refused, as is empty text. The comment's
// bytes go out unconverted, as "Comment", a zero byte and the text, in a tEXt placed before the
// Software one.
TEST(PNGWriter, TextChunks) {
  EXPECT_TRUE(TextBody(std::string(79, 'k'), "x"));
  EXPECT_FALSE(TextBody(std::string(80, 'k'), "x"));
  EXPECT_FALSE(TextBody("Comment", ""));
  const std::string shiftJis = "\x83\x65\x83\x58\x83\x67";  // bytes kept as they are
  auto bitmap = Pattern(2, 2, gfx::pf24bit);
  TPNGWriteStream writer;
  writer.Comment = shiftJis;
  const auto chunks = WriteChunks(writer, *bitmap);
  const auto types = pngtest::ChunkTypes(chunks);
  ASSERT_GE(types.size(), 4u);
  EXPECT_EQ(types[2], "tEXt");
  EXPECT_EQ(std::string(chunks[2].data.begin(), chunks[2].data.end()), std::string("Comment\0", 8) + shiftJis);
  EXPECT_EQ(types[3], "tEXt") << "the Software chunk follows";
}

// Gamma is stored as gamma*100000 in four big-endian bytes: 1.0 gives 100000 (0x000186A0) and
// 0.45455 gives 45455. Zero, a negative value and 0.000009 (0.9 when scaled) give no gAMA.
TEST(PNGWriter, GammaChromaticitiesAndGIFControl) {
  auto bitmap = Pattern(2, 2, gfx::pf24bit);
  const std::pair<double, Bytes> gammas[] = {
      {0.0, {}}, {1.0, {0x00, 0x01, 0x86, 0xA0}}, {0.45455, {0, 0, 0xB1, 0x8F}}, {0.000009, {}}, {-1.0, {}}};
  for (const auto& [gamma, body] : gammas) {
    TPNGWriteStream writer;
    writer.Gamma = gamma;
    EXPECT_EQ(ChunkData(WriteChunks(writer, *bitmap), "gAMA"), body) << gamma;
  }

  // cHRM holds the eight values as 32-bit big-endian numbers, 32 bytes. A zero in the second
  // value, the white point's y, suppresses the whole chunk.
  TPNGChromaticities chroma{31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000};
  TPNGWriteStream writer;
  writer.Chromaticities = &chroma;
  const Bytes body = ChunkData(WriteChunks(writer, *bitmap), "cHRM");
  ASSERT_EQ(body.size(), 32u);
  EXPECT_EQ(gfx::GetU32BE(body.data()), 31270u);
  EXPECT_EQ(gfx::GetU32BE(body.data() + 28), 6000u);
  chroma[1] = 0;
  EXPECT_FALSE(Has(WriteChunks(writer, *bitmap), "cHRM")) << "white point y 0";

  // An all-zero GIF control record writes no gIFg. Otherwise its four fields go out as four bytes
  // in order.
  TPNGGIFControl control{};
  writer.GIFControl = &control;
  EXPECT_FALSE(Has(WriteChunks(writer, *bitmap), "gIFg"));
  control = {2, 1, 0, 10};
  EXPECT_EQ(ChunkData(WriteChunks(writer, *bitmap), "gIFg"), (Bytes{2, 1, 0, 10}));
}

// SignificantBits packs one bit count per byte, from the lowest byte up: 0x08070605 gives red 5,
// green 6, blue 7 and, with a mask, alpha 8. A zero setting falls back to the format's own 5-5-5
// or 5-6-5 bits. Gray output writes no sBIT in these cases, nor does a setting that is negative as
// a signed value.
TEST(PNGWriter, SignificantBits) {
  struct Case {
    gfx::TPixelFormat format;
    bool gray, mask;
    std::uint32_t setting;
    Bytes body;
  };
  const Case cases[] = {
      {gfx::pf15bit, false, false, 0, {5, 5, 5}},
      {gfx::pf16bit, false, false, 0, {5, 6, 5}},
      {gfx::pf16bit, false, true, 0, {5, 6, 5, 8}},
      {gfx::pf15bit, true, false, 0, {}},
      {gfx::pf24bit, false, false, 0x08070605, {5, 6, 7}},
      {gfx::pf24bit, false, true, 0x08070605, {5, 6, 7, 8}},
      {gfx::pf24bit, true, false, 0x080808, {}},
      {gfx::pf24bit, false, false, 0x80000000, {}},  // negative as a signed value
      {gfx::pf8bit, false, false, 0x080808, {8, 8, 8}},
  };
  for (const Case& c : cases) {
    auto bitmap = Pattern(2, 2, c.format);
    auto mask = Pattern(2, 2, gfx::pf8bit);
    TPNGWriteStream writer;
    writer.Grayscale = c.gray;
    writer.SignificantBits = c.setting;
    if (c.mask) writer.AlphaSource = mask.get();
    EXPECT_EQ(ChunkData(WriteChunks(writer, *bitmap), "sBIT"), c.body) << int(c.format) << " " << c.setting;
  }
}

namespace {
// A 4x2 pattern bitmap whose colour table is replaced by the given entries.
std::unique_ptr<gfx::TBitmap> PaletteBitmap(gfx::TPixelFormat format, std::vector<gfx::TRGBQuad> table) {
  auto bitmap = Pattern(4, 2, format);
  bitmap->SetColorTable(table);
  return bitmap;
}
// TRGBQuad stores blue, green, red, reserved, so the arguments are reordered.
gfx::TRGBQuad Quad(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return {b, g, r, 0}; }
// ORing in PaletteIndexFlag marks the value as a palette index, as opposed to an RGB value from
// RGBColor.
constexpr std::int32_t Index(int i) { return static_cast<std::int32_t>(PaletteIndexFlag | i); }
}  // namespace

// Each case sets the same colour as both background and transparent colour, so bKGD and tRNS are
// checked together. Gray samples are two bytes, and colour turns gray with weights 77, 151 and 28
// out of 256: (100,150,200) gives (7700+22650+5600)/256 = 140. At 1 and 4 bits the level is scaled
// down, so 255 becomes 15 at 4 bits.
TEST(PNGWriter, BackgroundAndTransparentColour) {
  const std::vector<gfx::TRGBQuad> ten = {Quad(0, 0, 0),    Quad(10, 10, 10),  Quad(200, 0, 0),  Quad(0, 200, 0),
                                          Quad(0, 0, 200),  Quad(90, 80, 70),  Quad(90, 80, 70), Quad(255, 255, 255),
                                          Quad(50, 50, 50), Quad(100, 100, 100)};
  struct Case {
    const char* name;
    gfx::TPixelFormat format;
    bool gray;
    std::int32_t colour;
    Bytes background, transparency;
  };
  // For palette output bKGD holds the index, and tRNS holds 255 for each entry before the chosen
  // one and 0 for it: index 3 gives 255,255,255,0. An RGB colour takes the first exact match
  // (entries 5 and 6 are equal, so 5 is chosen) or else the nearest entry. An index at or past the
  // ten entries gives neither chunk in colour, but counts as white in gray.
  const Case cases[] = {
      {"RGB", gfx::pf24bit, false, gfx::RGBColor(1, 2, 3), {0, 1, 0, 2, 0, 3}, {0, 1, 0, 2, 0, 3}},
      {"gray level", gfx::pf24bit, true, gfx::RGBColor(100, 150, 200), {0, 140}, {0, 140}},
      {"1-bit gray level", gfx::pf1bit, true, gfx::RGBColor(200, 200, 200), {0, 1}, {0, 1}},
      {"1-bit gray dark", gfx::pf1bit, true, gfx::RGBColor(100, 100, 100), {0, 0}, {0, 0}},
      {"4-bit gray level", gfx::pf4bit, true, gfx::RGBColor(255, 255, 255), {0, 15}, {0, 15}},
      {"gray from palette entry", gfx::pf8bit, true, Index(2), {0, 60}, {0, 60}},  // 200*77/256
      {"gray, entry past the palette counts as white", gfx::pf8bit, true, Index(12), {0, 255}, {0, 255}},
      {"palette index", gfx::pf8bit, false, Index(3), {3}, {255, 255, 255, 0}},
      {"palette exact match, first of two", gfx::pf8bit, false, gfx::RGBColor(90, 80, 70), {5}, {255, 255, 255, 255, 255, 0}},
      {"palette nearest", gfx::pf8bit, false, gfx::RGBColor(12, 9, 10), {1}, {255, 0}},
      {"palette index past the entries: no chunk", gfx::pf8bit, false, Index(10), {}, {}},
      {"no colour", gfx::pf8bit, false, NoColour, {}, {}},
  };
  for (const Case& c : cases) {
    auto bitmap = PaletteBitmap(c.format, ten);
    // The 1-bit cases use a two-entry black and white table in place of the ten entries.
    if (c.format == gfx::pf1bit) bitmap->SetColorTable(std::vector<gfx::TRGBQuad>{Quad(0, 0, 0), Quad(255, 255, 255)});
    TPNGWriteStream writer;
    writer.Grayscale = c.gray;
    writer.BackgroundColor = c.colour;
    writer.TransparentColor = c.colour;
    const auto chunks = WriteChunks(writer, *bitmap);
    EXPECT_EQ(ChunkData(chunks, "bKGD"), c.background) << c.name;
    EXPECT_EQ(ChunkData(chunks, "tRNS"), c.transparency) << c.name;
  }
}

// With an alpha channel (colour type 6), tRNS is left out even though a transparent colour is set.
TEST(PNGWriter, NoTransparentColourBesideAnAlphaChannel) {
  auto bitmap = Pattern(3, 3, gfx::pf24bit);
  auto mask = Pattern(3, 3, gfx::pf8bit);
  TPNGWriteStream writer;
  writer.AlphaSource = mask.get();
  writer.TransparentColor = gfx::RGBColor(1, 2, 3);
  const auto chunks = WriteChunks(writer, *bitmap);
  EXPECT_EQ(ChunkData(chunks, "IHDR")[9], 6);
  EXPECT_FALSE(Has(chunks, "tRNS"));
}

// pHYs holds X and Y as 32-bit big-endian numbers, then a unit byte. Unit 2 takes dots per inch
// and writes per metre with unit byte 1: 96 / 0.0254 = 3779.5 becomes 3779, and 72 becomes 2834.
// Units 1 and 0 pass the numbers through with unit byte 1 or 0. A zero or negative density writes
// no chunk.
TEST(PNGWriter, PhysicalDensity) {
  struct Case {
    std::int32_t unit, x, y;
    Bytes body;
  };
  const Case cases[] = {
      {2, 96, 96, {0, 0, 0x0E, 0xC3, 0, 0, 0x0E, 0xC3, 1}},  // 3779 per metre
      {2, 72, 96, {0, 0, 0x0B, 0x12, 0, 0, 0x0E, 0xC3, 1}},  // 2834
      {1, 100, 200, {0, 0, 0, 100, 0, 0, 0, 200, 1}},
      {0, 3, 4, {0, 0, 0, 3, 0, 0, 0, 4, 0}},
      {1, 0, 200, {}},
      {1, 100, -1, {}},
  };
  auto bitmap = Pattern(2, 2, gfx::pf24bit);
  for (const Case& c : cases) {
    TPNGWriteStream writer;
    writer.PhysUnit = c.unit;
    writer.PhysX = c.x;
    writer.PhysY = c.y;
    EXPECT_EQ(ChunkData(WriteChunks(writer, *bitmap), "pHYs"), c.body) << c.unit << " " << c.x << " " << c.y;
  }
}

// With every optional chunk on an 8-bit palette picture, the text and tpNG/gIFg chunks come before
// gAMA and cHRM. sBIT comes before PLTE, bKGD and tRNS after it, and pHYs just before the image
// data.
TEST(PNGWriter, ChunkOrderWithEverySetting) {
  auto bitmap = Pattern(4, 2, gfx::pf8bit);
  TPNGChromaticities chroma{1, 1, 1, 1, 1, 1, 1, 1};
  TPNGGIFControl control{1, 0, 0, 0};
  TPNGWriteStream writer;
  writer.Comment = "c";
  writer.Gamma = 1.0;
  writer.Chromaticities = &chroma;
  writer.GIFControl = &control;
  writer.SignificantBits = 0x080808;
  writer.BackgroundColor = Index(1);
  writer.TransparentColor = Index(1);
  writer.PhysX = writer.PhysY = 1;
  EXPECT_EQ(pngtest::ChunkTypes(WriteChunks(writer, *bitmap)),
            (std::vector<std::string>{"IHDR", "tIME", "tEXt", "tEXt", "tpNG", "gIFg", "gAMA", "cHRM", "sBIT", "PLTE",
                                      "bKGD", "tRNS", "pHYs", "IDAT", "IEND"}));
}

// Every IDAT but the last must hold exactly `size` bytes, and there must be (total-1)/size + 1
// chunks, so a total that is an exact multiple gives no trailing empty chunk. For example, a total
// of 77000 at 32768 gives full = 2 and a last chunk of 77000 - 65536 = 11464.
TEST(PNGWriter, IDATChunksHoldExactlyTheBufferSizeButTheLast) {
  auto noise = Pattern(160, 160, gfx::pf24bit, 9);  // about 77000 bytes that do not compress
  for (std::int32_t size : {32768, 256, 100000, 4096}) {
    TPNGGraphic graphic;
    graphic.Assign(noise.get());
    graphic.IDATSize = size;
    const auto chunks = pngtest::SplitChunks(pngtest::Save(graphic));
    const auto lengths = pngtest::IDATLengths(chunks);
    std::uint64_t total = 0;
    for (auto l : lengths) total += l;
    ASSERT_FALSE(lengths.empty());
    const std::uint64_t full = (total - 1) / size;  // chunks before the last
    ASSERT_EQ(lengths.size(), full + 1) << size;
    for (std::size_t i = 0; i + 1 < lengths.size(); ++i) EXPECT_EQ(lengths[i], std::uint32_t(size));
    EXPECT_EQ(lengths.back(), total - full * size);
    if (size == 32768) {
      EXPECT_GT(total, 70000u) << "the picture should give at least three chunks";
    }
    // Whatever the chunk size, the file must still decode to the original pixels.
    EXPECT_EQ(testsupport::DecodePNG(pngtest::Save(graphic)).pixels, testsupport::ToRGB(*noise).pixels);
  }
}

TEST(PNGWriter, ACompressedStreamOfExactlyTwoBuffersGivesTwoFullChunks) {
  // Stored blocks (level 0) grow with the input byte for byte, so some input length
  // compresses to exactly 65536 bytes; find it and check that no empty chunk follows.
  const std::size_t outSize = 32768;
  Bytes row(1001);
  for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<std::uint8_t>(i * 131 + 7);
  // Feeds `rows` rows of the 1001-byte pattern, the last one cut to `lastRow` bytes, through a
  // level-0 deflater with a 32768-byte output buffer. It records each output size handed on and
  // returns their total.
  auto run = [&](std::size_t rows, std::size_t lastRow, std::vector<std::size_t>& chunks) {
    TPNGDeflater deflater([&](const std::uint8_t*, std::size_t n) { chunks.push_back(n); });
    EXPECT_TRUE(deflater.Prepare(0, outSize));
    for (std::size_t r = 0; r < rows; ++r) deflater.CompressRow(row.data(), r + 1 == rows ? lastRow : row.size());
    deflater.Finish();
    std::size_t total = 0;
    for (auto n : chunks) total += n;
    return total;
  };
  // The input is lengthened a byte at a time within each row count. The first total that reaches
  // 65536 is checked, and a step that jumps past 65536 ends the search for that row count.
  for (std::size_t rows = 60; rows <= 70; ++rows)
    for (std::size_t last = 1; last <= row.size(); ++last) {
      std::vector<std::size_t> chunks;
      const std::size_t total = run(rows, last, chunks);
      if (total < 65536) continue;
      if (total > 65536) break;
      // A stream of exactly two buffers must be handed on as two full chunks with nothing after
      // them.
      EXPECT_EQ(chunks, (std::vector<std::size_t>{outSize, outSize}));
      return;
    }
  FAIL() << "no input length compressed to 65536 bytes";
}

// IDATSize must lie in 256..100000. The values 255, 100001, 0 and -1 are refused with the range
// message, and both bounds are accepted. SetIDATSize throws for a value out of range and keeps the
// previous one.
TEST(PNGWriter, IDATSizeBounds) {
  auto bitmap = Pattern(3, 3, gfx::pf24bit);
  for (std::int32_t size : {255, 100001, 0, -1}) {
    TPNGGraphic graphic;
    graphic.Assign(bitmap.get());
    graphic.IDATSize = size;
    pngtest::TRecordingStream out;
    try {
      graphic.SaveToStream(out);
      ADD_FAILURE() << size << " accepted";
    } catch (const EPNGImageError& e) {
      EXPECT_EQ(e.Message(), "Write PNG Param: Err IDAT Size(min:256  max:100000)");
    }
    // The refused size stops the save before the header, so the recording stream received no block
    // at all.
    EXPECT_TRUE(out.blocks.empty()) << "nothing written";
  }
  for (std::int32_t size : {256, 100000}) {
    TPNGGraphic graphic;
    graphic.Assign(bitmap.get());
    graphic.IDATSize = size;
    EXPECT_NO_THROW(pngtest::Save(graphic)) << size;
  }
  TPNGWriteStream writer;
  writer.SetIDATSize(1000);
  EXPECT_THROW(writer.SetIDATSize(100001), EPNGImageError);
  EXPECT_EQ(writer.IDATSize(), 1000) << "a refused size leaves the setting";
}

// Zero width, zero height or both still give a complete file: IHDR with the given sizes, a single
// IDAT whose compressed stream inflates to nothing, and IEND last.
TEST(PNGWriter, EmptyPictures) {
  for (auto [w, h] : {std::pair{0, 0}, std::pair{0, 3}, std::pair{4, 0}}) {
    gfx::TBitmap bitmap;
    bitmap.SetPixelFormat(gfx::pf24bit);
    bitmap.SetSize(w, h);
    TPNGGraphic graphic;
    graphic.Assign(&bitmap);
    const auto chunks = pngtest::SplitChunks(pngtest::Save(graphic));
    const Bytes ihdr = ChunkData(chunks, "IHDR");
    ASSERT_EQ(ihdr.size(), 13u);
    EXPECT_EQ(gfx::GetU32BE(ihdr.data()), std::uint32_t(w));
    EXPECT_EQ(gfx::GetU32BE(ihdr.data() + 4), std::uint32_t(h));
    EXPECT_EQ(pngtest::IDATLengths(chunks).size(), 1u) << "one IDAT with an empty compressed stream";
    EXPECT_TRUE(pngtest::InflateImageData(chunks).empty());
    EXPECT_EQ(chunks.back().type, "IEND");
  }
}

TEST(PNGWriter, InterlacedPassesWithoutColumnsOrRowsAreSkipped) {
  struct Case {
    int w, h;
    std::size_t bytes;
  };
  // 1x1: only the first pass, one row of type byte and three samples. 3x3: passes 2 and 3 have
  // no columns or rows; the others give 4 + 4 + 7 + 2*4 + 10 bytes.
  const Case cases[] = {{1, 1, 4}, {3, 3, 33}};
  for (const Case& c : cases) {
    auto bitmap = Pattern(c.w, c.h, gfx::pf24bit);
    TPNGWriteStream writer;
    writer.Interlaced = true;
    const auto chunks = WriteChunks(writer, *bitmap);
    // IHDR byte 12 is the interlace method, 1 for Adam7.
    EXPECT_EQ(ChunkData(chunks, "IHDR")[12], 1);
    EXPECT_EQ(pngtest::InflateImageData(chunks).size(), c.bytes) << c.w << "x" << c.h;
  }
}

TEST(PNGWriter, ProgressOfAHundredRows) {
  auto bitmap = Pattern(3, 100, gfx::pf24bit);
  std::vector<int> percents;
  std::vector<gfx::TProgressStage> stages;
  bitmap->OnProgress = [&](gfx::TGraphic*, gfx::TProgressStage stage, std::uint8_t percent, bool, const gfx::TRect&,
                           const std::string&) {
    percents.push_back(percent);
    stages.push_back(stage);
  };
  TPNGWriteStream writer;
  pngtest::Write(writer, *bitmap);
  ASSERT_EQ(percents.size(), 28u) << "start, header, one report every fourth row from row 2, end";
  EXPECT_EQ(std::vector<int>(percents.begin(), percents.begin() + 7), (std::vector<int>{0, 29, 30, 33, 36, 38, 41}));
  EXPECT_EQ(percents[26], 97) << "after row 98";
  EXPECT_EQ(percents[27], 100);
  // psStarting comes first and psEnding last, with psRunning in between, so a handler can tell the
  // 0 and 100 reports from the row reports by their stage.
  EXPECT_EQ(stages.front(), gfx::psStarting);
  EXPECT_EQ(stages.back(), gfx::psEnding);
  for (std::size_t i = 1; i + 1 < stages.size(); ++i) EXPECT_EQ(stages[i], gfx::psRunning);
}

// ProgressRowTotal is the number of rows progress is spread over. For a plain picture that is its
// height. For an interlaced one it is, for each Adam7 pass whose start is below h, ceil((h -
// start) / step), summed over the passes: for h = 9 that is 2+2+1+3+2+5+4 = 19.
TEST(PNGWriter, ProgressOfShortAndInterlacedPictures) {
  EXPECT_EQ(ProgressRowTotal(100, false), 100);
  // Interlaced: the rows of all seven passes.
  for (int h : {1, 2, 3, 4, 5, 8, 9, 100}) {
    int rows = 0;
    const int starts[7] = {0, 0, 4, 0, 2, 0, 1}, steps[7] = {8, 8, 8, 4, 4, 2, 2};
    for (int p = 0; p < 7; ++p) rows += h > starts[p] ? (h - starts[p] + steps[p] - 1) / steps[p] : 0;
    EXPECT_EQ(ProgressRowTotal(h, true), rows) << h;
  }
  // Fewer than 4 rows: every row reports.
  auto bitmap = Pattern(3, 3, gfx::pf24bit);
  std::vector<int> percents;
  bitmap->OnProgress = [&](gfx::TGraphic*, gfx::TProgressStage, std::uint8_t percent, bool, const gfx::TRect&,
                           const std::string&) { percents.push_back(percent); };
  TPNGWriteStream writer;
  pngtest::Write(writer, *bitmap);
  EXPECT_EQ(percents, (std::vector<int>{0, 29, 52, 75, 99, 100}));
}

// The hook runs only while RowKey is set. It receives the writer, the row bytes (12 for 4 pixels
// of 3), a running row number and the key. What it writes into the row is what gets compressed, so
// each 13-byte inflated row is a 0 filter byte followed by twelve 0x42 bytes.
TEST(PNGWriter, RowHook) {
  auto bitmap = Pattern(4, 3, gfx::pf24bit);
  std::vector<int> numbers, counts;
  TPNGWriteStream writer;
  writer.RowKey = "key";
  writer.OnWriteRow = [&](TPNGWriteStream* sender, std::uint8_t* row, int count, int number, const std::string& key) {
    EXPECT_EQ(sender, &writer);
    EXPECT_EQ(key, "key");
    numbers.push_back(number);
    counts.push_back(count);
    std::fill_n(row, count, std::uint8_t{0x42});  // the hook may change the row
  };
  const auto chunks = WriteChunks(writer, *bitmap);
  EXPECT_EQ(numbers, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(counts, (std::vector<int>{12, 12, 12}));
  EXPECT_EQ(ChunkData(chunks, "tpNG")[4], 1);
  const Bytes rows = pngtest::InflateImageData(chunks);
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], i % 13 == 0 ? 0 : 0x42) << i;

  writer.Interlaced = true;
  auto eightWide = Pattern(8, 3, gfx::pf24bit);
  numbers.clear();
  counts.clear();
  WriteChunks(writer, *eightWide);
  EXPECT_EQ(numbers, (std::vector<int>{0, 1, 2, 3, 4, 5, 6})) << "numbered over all passes";
  EXPECT_EQ(counts, (std::vector<int>{3, 3, 6, 12, 12, 12, 24})) << "pass columns 1, 1, 2, 4, 4, 4, 8";

  // Clearing the key turns the hook off and sets tpNG byte 4 back to 0, even though OnWriteRow is
  // still assigned.
  writer.RowKey.clear();
  numbers.clear();
  EXPECT_EQ(ChunkData(WriteChunks(writer, *bitmap), "tpNG")[4], 0);
  EXPECT_TRUE(numbers.empty()) << "no key, no hook";
}

// A palette format with an empty colour table is refused with NoPalette before any byte is
// written. With Grayscale on, the same bitmap is written with its index values as gray levels, so
// pixel (1,0) decodes to its index.
TEST(PNGWriter, PaletteFormatWithoutEntriesIsRefused) {
  auto bitmap = Pattern(4, 2, gfx::pf8bit);
  bitmap->SetColorTable({});
  TPNGWriteStream writer;
  pngtest::TRecordingStream out;
  try {
    writer.Write(*bitmap, out);
    FAIL() << "an invalid file was written";
  } catch (const EPNGImageError& e) {
    EXPECT_EQ(e.Message(), Msg::NoPalette);
  }
  EXPECT_TRUE(out.bytes.empty());
  writer.Grayscale = true;  // gray output needs no palette: identity levels
  const auto decoded = testsupport::DecodePNG(pngtest::Write(writer, *bitmap));
  EXPECT_EQ(decoded.At(1, 0)[0], pngtest::IndexAt(*bitmap, 1, 0));
}

// Output capped at 70000 bytes makes the write throw EWriteError. The blocks handed over add up to
// more than the bytes kept, because the block that crossed the cap came up short, and no IEND
// follows the failure.
TEST(PNGWriter, ErrorsPassOnAndNoIENDFollows) {
  auto noise = Pattern(200, 200, gfx::pf24bit, 3);
  {
    TPNGWriteStream writer;
    pngtest::TRecordingStream out;
    out.acceptLimit = 70000;
    EXPECT_THROW(writer.Write(*noise, out), gfx::EWriteError);
    std::size_t handed = 0;
    for (auto b : out.blocks) handed += b;
    EXPECT_GT(handed, out.bytes.size()) << "the last block came up short";
    EXPECT_EQ(std::string(out.bytes.begin(), out.bytes.end()).find("IEND"), std::string::npos);
  }
  {
    // An exception from the hook on its 150th call passes out as it is, not wrapped in a write
    // error, and the output again stops without IEND.
    TPNGWriteStream writer;
    writer.RowKey = "k";
    int calls = 0;
    writer.OnWriteRow = [&](TPNGWriteStream*, std::uint8_t*, int, int, const std::string&) {
      if (++calls == 150) throw gfx::EInvalidGraphic("row hook failed");
    };
    pngtest::TRecordingStream out;
    try {
      writer.Write(*noise, out);
      FAIL() << "no error";
    } catch (const gfx::EInvalidGraphic& e) {
      EXPECT_EQ(std::string(e.what()), "row hook failed") << "the row's own error";
    }
    const std::string written(out.bytes.begin(), out.bytes.end());
    EXPECT_EQ(written.find("IEND"), std::string::npos);
  }
}

// A deflater never set up with Prepare refuses both CompressRow and Finish with the PNG write
// error, and hands no output to its callback.
TEST(PNGWriter, AnUnpreparedCompressorFailsWithTheWriteError) {
  std::vector<std::size_t> chunks;
  TPNGDeflater deflater([&](const std::uint8_t*, std::size_t n) { chunks.push_back(n); });
  const std::uint8_t row[4] = {0, 1, 2, 3};
  for (int step = 0; step < 2; ++step) {
    try {
      if (step == 0)
        deflater.CompressRow(row, sizeof row);
      else
        deflater.Finish();  // ending the stream early would write a truncated file
      ADD_FAILURE() << "step " << step << " succeeded";
    } catch (const EPNGImageError& e) {
      EXPECT_EQ(e.Message(), "Write Image (PNG): Write Error");
    }
  }
  EXPECT_TRUE(chunks.empty());
}

// RowRoom is the padded stride plus 8, rounded up to a multiple of 32: a stride of 20 gives
// (20+39)/32*32 = 32. That is always at least one byte more than the stride. Each buffer, the
// histogram included, must start on a 32-byte boundary.
TEST(PNGWriter, RowBlockBuffers) {
  for (auto [width, bits] : {std::pair{1, 1}, std::pair{33, 4}, std::pair{5, 24}, std::pair{1920, 32}, std::pair{7, 16}}) {
    TPNGRowBlock block(width, bits);
    const std::size_t padded = static_cast<std::size_t>(gfx::RowStride(width, bits));
    EXPECT_EQ(block.RowRoom(), (padded + 39) / 32 * 32);
    EXPECT_GE(block.RowRoom(), padded + 1);
    for (const void* p : {static_cast<const void*>(block.CurrentRow), static_cast<const void*>(block.PreviousRow),
                          static_cast<const void*>(block.BestRow), static_cast<const void*>(block.TrialRow),
                          static_cast<const void*>(block.Histogram)})
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 32, 0u) << width << "x" << bits;
  }
}
