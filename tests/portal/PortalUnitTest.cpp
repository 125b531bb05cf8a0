// The pieces of the portal road that need no bus: the trigger sent for the window's
// combination, the file a portal's URI names, and reading the portal's picture (its alpha
// against KWin's road's).
#include <gtest/gtest.h>
#include <png.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "app/ports/ScreenReadError.h"
#include "app/ports/Desktop.h"
#include "output/SaveBitmap.h"
#include "platform/kwin/RawImage.h"
#include "platform/portal/PngPicture.h"
#include "platform/portal/PortalScreenshot.h"
#include "platform/portal/ShortcutTrigger.h"
#include "tests/support/Decoders.h"
#include "tests/support/TempDir.h"

namespace {

TEST(ShortcutTrigger, ModifiersInOrderThenTheKeysymOfTheVirtualKey) {
  struct Case {
    unsigned modifiers;
    std::uint8_t vk;
    const char* trigger;
  } cases[] = {
      {app::ModifierControl | app::ModifierShift, 'W', "CTRL+SHIFT+w"},
      {app::ModifierWin | app::ModifierAlt | app::ModifierShift | app::ModifierControl, '5', "CTRL+ALT+SHIFT+LOGO+5"},
      {0, ',', "Print"},  // the key byte "," is VK_SNAPSHOT, not a comma
      {app::ModifierAlt, '.', "ALT+Delete"},
      {0, 0x70, "F1"},
      {0, 0x87, "F24"},
      {0, 0x60, "KP_0"},
      {app::ModifierControl, 0xBC, "CTRL+comma"},
      {app::ModifierControl, 0x07, ""},  // no key has that code: the desktop chooses
  };
  for (const Case& c : cases) EXPECT_EQ(portal::ShortcutTrigger(c.modifiers, c.vk), c.trigger) << int(c.vk);
}

TEST(PathOfFileUri, DecodesEscapesAndRefusesWhatIsNotALocalFile) {
  struct Case {
    const char* uri;
    std::optional<std::string> path;
  } cases[] = {
      {"file:///home/u/Pictures/Screenshot%20from%202026.png", "/home/u/Pictures/Screenshot from 2026.png"},
      {"file:///home/u/%E3%83%94%E3%82%AF%E3%83%81%E3%83%A3/a.png", "/home/u/ピクチャ/a.png"},
      {"file://localhost/tmp/a%2fb.png", "/tmp/a/b.png"},
      {"file://otherhost/tmp/a.png", std::nullopt},
      {"https://example.org/a.png", std::nullopt},
      {"file:///tmp/a%2.png", std::nullopt},  // a broken escape
      {"file:///tmp/a%00.png", std::nullopt},  // a zero byte would cut the path short
      {"file:", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(portal::PathOfFileUri(c.uri), c.path) << c.uri;
}

TEST(ReadPngPicture, GivesTheFilesPixelsAsAScreenBitmap) {
  testsupport::TempDir dir;
  // Odd width, red differing from blue, through our encoder and checked against libpng's
  // own decoding of the same file. An opaque picture comes in the encoders' 24 bits.
  auto original = testsupport::NewPatternBitmap(37, 11, gfx::pf24bit, 7);
  const std::string path = dir.File("picture.png");
  output::SaveBitmap(*original, path);

  const auto bitmap = portal::ReadPngPicture(path);
  ASSERT_EQ(bitmap->PixelFormat(), gfx::pf24bit);
  const testsupport::RGBImage expected = testsupport::DecodePNG(testsupport::ReadFile(path));
  const testsupport::RGBImage actual = testsupport::ToRGB(*bitmap);
  ASSERT_EQ(actual.width, 37);
  ASSERT_EQ(actual.height, 11);
  EXPECT_EQ(actual.pixels, expected.pixels);
}

// Straight alpha, the same pixels through the portal's PNG and through KWin's raw picture:
// both roads lay them over black alike, each channel times alpha / 255 rounded (200 at
// alpha 128 -> 100.4 -> 100), a clear pixel black whatever colour it carries. The PNG file
// is libpng's own writing.
TEST(ReadPngPicture, AlphaComesOverBlackAsOnKWinsRoad) {
  struct Case {
    const char* name;
    std::uint8_t red, green, blue, alpha;
    std::vector<std::uint8_t> want;  // blue, green, red
  };
  const Case cases[] = {
      {"opaque", 0xC0, 0x80, 0x40, 0xFF, {0x40, 0x80, 0xC0}},
      {"half", 0xC0, 0x80, 0x40, 0x80, {0x20, 0x40, 0x60}},
      {"rounded to nearest", 1, 255, 200, 128, {100, 128, 1}},
      {"just under half", 128, 255, 1, 127, {0, 127, 64}},
      {"clear", 0xC0, 0x80, 0x40, 0x00, {0, 0, 0}},
  };
  const int width = static_cast<int>(std::size(cases)), height = 2;
  std::vector<std::uint8_t> rgba;
  kwin::TRawImage raw{static_cast<std::uint32_t>(width), height, static_cast<std::uint32_t>(width) * 4,
                      kwin::RawARGB32, {}};
  for (int y = 0; y < height; ++y) {
    for (const Case& c : cases) {
      rgba.insert(rgba.end(), {c.red, c.green, c.blue, c.alpha});
      raw.pixels.insert(raw.pixels.end(), {c.blue, c.green, c.red, c.alpha});  // the word 0xAARRGGBB, little-endian
    }
  }
  testsupport::TempDir dir;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width, image.height = height, image.format = PNG_FORMAT_RGBA;
  const std::string path = dir.File("alpha.png");
  ASSERT_NE(png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr), 0) << image.message;

  const auto fromPortal = portal::ReadPngPicture(path);
  const auto fromKWin = kwin::ToBitmap(raw, {0, 0, width, height});
  for (const gfx::TBitmap* bitmap : {fromPortal.get(), fromKWin.get()}) {
    SCOPED_TRACE(bitmap == fromPortal.get() ? "portal" : "KWin");
    ASSERT_EQ(bitmap->PixelFormat(), gfx::pf24bit);
    ASSERT_EQ(bitmap->Width(), width);
    ASSERT_EQ(bitmap->Height(), height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const std::uint8_t* p = bitmap->ScanLine(y) + 3 * x;
        EXPECT_EQ(std::vector<std::uint8_t>(p, p + 3), cases[x].want) << cases[x].name << ", row " << y;
      }
    }
  }
}

TEST(ReadPngPicture, ABrokenOrMissingFileIsAScreenReadError) {
  testsupport::TempDir dir;
  auto original = testsupport::NewPatternBitmap(20, 20, gfx::pf24bit);
  const std::string whole = dir.File("whole.png");
  output::SaveBitmap(*original, whole);
  std::vector<std::uint8_t> bytes = testsupport::ReadFile(whole);
  bytes.resize(bytes.size() / 2);
  testsupport::WriteFile(dir.File("cut.png"), bytes);
  std::ofstream(dir.File("text.png")) << "not a picture";

  for (const char* name : {"cut.png", "text.png", "missing.png"}) {
    try {
      portal::ReadPngPicture(dir.File(name));
      ADD_FAILURE() << name << " was read";
    } catch (const app::EScreenReadError& e) {
      EXPECT_EQ(std::string(e.what()), app::ScreenReadFailedText) << name;
    }
  }
}

}  // namespace
