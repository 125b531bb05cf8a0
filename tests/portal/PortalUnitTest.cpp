// The pieces of the portal road that need no bus: the trigger sent for the window's
// combination, the file a portal's URI names, and reading the portal's picture.
#include <gtest/gtest.h>
#include <png.h>

#include <fstream>

#include "app/ports/ScreenReadError.h"
#include "app/ports/Desktop.h"
#include "output/SaveBitmap.h"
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

// A picture with alpha, written by libpng itself: its colours come as they are, whatever
// their alpha, in a 32-bit picture.
TEST(ReadPngPicture, APictureWithAlphaKeepsItsColours) {
  testsupport::TempDir dir;
  const int width = 13, height = 5;
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      rgba.insert(rgba.end(), {std::uint8_t(x * 19), std::uint8_t(y * 50), std::uint8_t(x + y), std::uint8_t(x == 3 ? 0x80 : 0xFF)});
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width, image.height = height, image.format = PNG_FORMAT_RGBA;
  const std::string path = dir.File("alpha.png");
  ASSERT_NE(png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr), 0) << image.message;

  const auto bitmap = portal::ReadPngPicture(path);
  ASSERT_EQ(bitmap->PixelFormat(), gfx::pf32bit);
  const testsupport::RGBImage actual = testsupport::ToRGB(*bitmap);
  ASSERT_EQ(actual.width, width);
  std::vector<std::uint8_t> colours;
  for (std::size_t i = 0; i < rgba.size(); i += 4) colours.insert(colours.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
  EXPECT_EQ(actual.pixels, colours);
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
