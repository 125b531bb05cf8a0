/*
 * Checks how an output format is chosen from a path's extension or from a name through the format
 * table. It also checks what SaveBitmap does to the bitmap and to the disk: it converts the
 * picture to 24 bits in place before it looks at the format. Then it writes nothing for an unknown
 * extension, a zero-byte file for an empty picture, and an error for a missing folder. Each test
 * builds its own bitmap and, where it writes, its own temporary folder, so the tests share no
 * state.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "output/SaveBitmap.h"
#include "gfx/Errors.h"
#include "tests/support/Decoders.h"
#include "tests/support/TempDir.h"
#include "tests/support/Platform.h"

using namespace gfx;

// Each pair is a path and the extension expected from it. The dot in "x.y" belongs to a folder
// name, so "/tmp/x.y/file" has no extension. A bare trailing dot yields just ".".
TEST(SaveBitmap, ExtensionIsTakenAfterTheLastSlashAndLowerCased) {
  const std::pair<const char*, const char*> cases[] = {
      {"/tmp/a.BMP", ".bmp"}, {"/tmp/x.y/file", ""},     {"a.b.JpG", ".jpg"},
      {"/tmp/1-.png", ".png"}, {"noext", ""},            {"/d/1-T.Gif", ".gif"},
      {"/d/x.jpeg", ".jpeg"},  {"/d/trailing.", "."},
  };
  for (auto [path, ext] : cases) EXPECT_EQ(output::PathExtension(testsupport::Native(path)), ext) << path;
  // Lookup ignores case, and ".jpeg" maps to the same format as ".jpg". ".peg" is the end of
  // ".jpeg" but must not match, so the comparison is on the whole extension.
  EXPECT_EQ(output::FormatFromPath("/d/X.JPG"), output::ofJPEG);
  EXPECT_EQ(output::FormatFromPath("/d/x.JPEG"), output::ofJPEG) << "the alias is an extension too";
  EXPECT_EQ(output::FormatFromPath("/d/x.peg"), std::nullopt);
}

TEST(FormatTable, EachRowIsFoundByItsExtensionAndItsName) {
  for (const output::TFormatRow& row : output::OutputFormats) {
    EXPECT_EQ(output::FormatFromPath("/d/1-x" + std::string(row.extension)), row.format) << row.extension;
    EXPECT_EQ(output::FormatFromName(row.name), row.format) << row.name;
    EXPECT_EQ(&output::FormatRow(row.format), &row);
  }
  EXPECT_EQ(output::FormatFromName("jpeg"), output::ofJPEG);
  for (const char* name : {"JPEG", "BMP", ".png", "peg", ""}) EXPECT_EQ(output::FormatFromName(name), std::nullopt) << name;
}

TEST(SaveBitmap, ConvertsToTwentyFourBitsBeforeWriting) {
  testsupport::TempDir dir;
  auto b = testsupport::NewPatternBitmap(9, 4, pf16bit);
  const auto before = testsupport::ToRGB(*b).pixels;
  output::SaveBitmap(*b, dir.File("1-x.bmp"));
  EXPECT_EQ(b->PixelFormat(), pf24bit) << "converted in place";
  TBitmap back;
  back.LoadFromFile(dir.File("1-x.bmp"));
  EXPECT_EQ(back.PixelFormat(), pf24bit);
  EXPECT_EQ(testsupport::ToRGB(back).pixels, before);
}

// The input is 32-bit and is 24-bit afterwards even though nothing was written. A caller therefore
// sees its bitmap changed by any call, whatever the extension.
TEST(SaveBitmap, UnknownExtensionWritesNothing) {
  testsupport::TempDir dir;
  auto b = testsupport::NewPatternBitmap(2, 2, pf32bit);
  output::SaveBitmap(*b, dir.File("a.tiff"));
  EXPECT_FALSE(std::filesystem::exists(dir.File("a.tiff")));
  EXPECT_EQ(b->PixelFormat(), pf24bit) << "the conversion comes before the format is looked at";
}

// A width of zero with a height of ten is an empty picture. Both BMP and JPEG are expected to
// create the file and leave it at zero bytes rather than throw.
TEST(SaveBitmap, EmptyCaptureGivesZeroByteBmpAndJpeg) {
  testsupport::TempDir dir;
  for (const char* name : {"e.bmp", "e.jpg"}) {
    TBitmap b;
    b.SetSize(0, 10);
    output::SaveBitmap(b, dir.File(name));
    EXPECT_EQ(testsupport::ReadFile(dir.File(name)).size(), 0u) << name;
  }
}

// The expected message joins the path with the platform's own text for a missing folder, so the
// whole string is compared.
TEST(SaveBitmap, MissingFolderGivesTheFileCreationMessage) {
  auto b = testsupport::NewPatternBitmap(2, 2, pf24bit);
  const std::string path = "/no-such-vantora-folder/1-.jpg";
  try {
    output::SaveBitmap(*b, path);
    FAIL() << "no error";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(std::string(e.what()), "ファイル \"/no-such-vantora-folder/1-.jpg\". " + testsupport::MissingFolderText() + " を作成できません");
  }
}
