/*
 * Tests for TGIFImage that drive it through Assign and AddFrame with true-colour, indexed, empty,
 * oversized and non-bitmap sources, then check the resulting frames, colour tables, logical screen
 * size, required version, error messages, warnings, saved bytes and progress events. ErrorOf turns
 * a thrown gfx::Exception into its message so a failure can be compared as a string, and Indices
 * flattens a frame's pixel indices so two frames can be compared. Most tests rely on Assign
 * replacing every frame, so each test starts from a fresh or freshly assigned image.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/Bitmap.h"
#include "gfx/Errors.h"
#include "gif/GIFException.h"
#include "gif/GIFImage.h"
#include "tests/colorreduce/Pictures.h"
#include "tests/support/Decoders.h"

using namespace gif;
using colorreduce::test::CubeIndex;
using colorreduce::test::NoisePicture;
using colorreduce::test::Picture;
using colorreduce::test::PixelOf;
using colorreduce::test::RGB;

namespace {

// Runs the action and returns the message of any gfx::Exception it throws, or "no error" when it
// returns normally; exceptions of other types pass through to the test.
std::string ErrorOf(auto&& action) {
  try {
    action();
  } catch (const gfx::Exception& e) {
    return e.what();
  }
  return "no error";
}

// Copies exactly Width() bytes from each row, top row first, so the result holds only the frame's
// visible indices in raster order.
std::vector<std::uint8_t> Indices(TGIFSubImage& frame) {
  std::vector<std::uint8_t> out;
  for (int y = 0; y < frame.Height(); ++y) out.insert(out.end(), frame.RowAddress(y), frame.RowAddress(y) + frame.Width());
  return out;
}

// A graphic that cannot become a bitmap.
class OpaqueGraphic : public gfx::TGraphic {
 public:
  // The name the conversion error is expected to contain when Assign is given this graphic.
  std::string_view ClassName() const override { return "OpaqueGraphic"; }
  bool Empty() const override { return false; }
  int Width() const override { return 1; }
  int Height() const override { return 1; }
  void SetWidth(int) override {}
  void SetHeight(int) override {}
  void SaveToStream(gfx::TStream&) override {}
};

}  // namespace

TEST(GIFImage, NewImageHasTheDefaults) {
  TGIFImage image;
  EXPECT_EQ(image.ReductionMethod, colorreduce::rdNetscape);
  EXPECT_EQ(image.PaletteBits, 8);
  EXPECT_EQ(image.DitherKind, colorreduce::dkNearest);
  EXPECT_EQ(image.Encoding, enLZW);
  EXPECT_EQ(image.DrawOptions, 0x060F);
  EXPECT_EQ(image.AnimationSpeed, 100);
  EXPECT_EQ(image.ForceFrame, -1);
  EXPECT_TRUE(image.Empty());
  EXPECT_EQ(image.Width(), 0);
  EXPECT_EQ(image.Height(), 0);
  EXPECT_EQ(image.RequiredVersion(), gvUnknown);
  EXPECT_EQ(image.GlobalColors().EntryCount(), 0);
  EXPECT_EQ(image.Palette(), nullptr);
}

TEST(GIFImage, TrueColourBitmapBecomesOneReducedFrame) {
  auto bitmap = NoisePicture(37, 21, 5);
  TGIFImage image;
  image.Assign(bitmap.get());
  ASSERT_EQ(image.Frames().Count(), 1);
  TGIFSubImage& frame = *image.Frames().SubImages(0);
  EXPECT_EQ(frame.Left(), 0);
  EXPECT_EQ(frame.Top(), 0);
  EXPECT_EQ(frame.Width(), 37);
  EXPECT_EQ(frame.Height(), 21);
  EXPECT_EQ(image.Width(), 37);
  EXPECT_EQ(image.Height(), 21);
  EXPECT_EQ(frame.PixelDataSize(), 37u * 21u);
  ASSERT_EQ(frame.LocalColors().EntryCount(), 256);
  EXPECT_FALSE(frame.LocalColors().Sorted());
  EXPECT_EQ(frame.ExtensionBlocks().Count(), 0);
  EXPECT_EQ(image.RequiredVersion(), gv87a);
  for (int i = 0; i < 256; ++i) {
    // Entries 0 to 215 form a 6 x 6 x 6 cube in steps of 51 with red varying slowest; for i = 43
    // that is r = 51 * 1, g = 51 * (7 % 6), b = 51 * (43 % 6), all 51. Entries 216 to 255 are
    // black.
    const int r = i < 216 ? 51 * (i / 36) : 0, g = i < 216 ? 51 * (i / 6 % 6) : 0, b = i < 216 ? 51 * (i % 6) : 0;
    ASSERT_EQ(frame.LocalColors().ColorAt(i), gfx::RGBColor(r, g, b)) << i;
  }
  // Each pixel must hold the cube entry that the test helper picks for the source colour.
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 37; ++x) ASSERT_EQ(frame.Pixels(x, y), CubeIndex(PixelOf(*bitmap, x, y))) << x << "," << y;

  // A new assignment replaces the frame and the logical screen starts again from 0 x 0.
  auto small = NoisePicture(5, 3, 6);
  // Reassigning must drop the old 37 x 21 frame and size the screen from the new picture alone.
  image.Assign(small.get());
  EXPECT_EQ(image.Frames().Count(), 1);
  EXPECT_EQ(image.Width(), 5);
  EXPECT_EQ(image.Height(), 3);
}

TEST(GIFImage, EmptyBitmapGivesOneEmptyFrame) {
  gfx::TBitmap bitmap;
  bitmap.SetPixelFormat(gfx::pf24bit);
  // A zero height with a non-zero width still counts as empty, and the screen stays 0 x 0.
  bitmap.SetSize(7, 0);
  TGIFImage image;
  image.Assign(&bitmap);
  ASSERT_EQ(image.Frames().Count(), 1);
  EXPECT_TRUE(image.Frames().SubImages(0)->IsEmpty());
  EXPECT_EQ(image.Width(), 0);
  EXPECT_EQ(image.Height(), 0);
  // Row access on an empty frame throws instead of returning a pointer.
  EXPECT_EQ(ErrorOf([&] { image.Frames().SubImages(0)->RowAddress(0); }), "Image is empty");
}

TEST(GIFImage, IndexedBitmapsKeepTheirIndicesAndColours) {
  for (gfx::TPixelFormat format : {gfx::pf1bit, gfx::pf4bit, gfx::pf8bit}) {
    for (int width : {1, 7, 8, 9, 33}) {
      auto bitmap = testsupport::NewPatternBitmap(width, 5, format, static_cast<unsigned>(width));
      TGIFImage image;
      image.Assign(bitmap.get());
      TGIFSubImage& frame = *image.Frames().SubImages(0);
      const auto table = bitmap->ColorTable();
      ASSERT_EQ(frame.LocalColors().EntryCount(), static_cast<int>(table.size()));
      for (std::size_t i = 0; i < table.size(); ++i)
        EXPECT_EQ(frame.LocalColors().ColorAt(static_cast<int>(i)), gfx::RGBColor(table[i].Red, table[i].Green, table[i].Blue));
      const int bits = gfx::BitsPerPixel(format);
      for (int y = 0; y < 5; ++y) {
        const std::uint8_t* row = std::as_const(*bitmap).ScanLine(y);
        for (int x = 0; x < width; ++x) {
          const int bit = x * bits;
          // Indices are packed most significant bit first; at 1 bit and x = 9 the bit offset is 9,
          // so byte 1 shifted right by 8 - 1 - 1 = 6; at 4 bits and x = 3 the offset is 12, so the
          // low nibble of byte 1.
          const int index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1);
          ASSERT_EQ(frame.Pixels(x, y), index) << "bits " << bits << " width " << width << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST(GIFImage, WithoutReductionExactColoursInOrderOfAppearance) {
  // 256 distinct colours, appearing in a known order, with repeats the cache must resolve.
  auto colourOf = [](int i) { return RGB{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 7}; };
  // Each colour covers three consecutive pixels in raster order, and 64 * 12 = 768 pixels give
  // exactly 256 colours, so the table order is the order of first appearance.
  auto bitmap = Picture(64, 12, [&](int x, int y) { return colourOf((y * 64 + x) / 3 % 256); });
  TGIFImage image;
  image.ReductionMethod = colorreduce::rdNone;
  image.Assign(bitmap.get());
  TGIFSubImage& frame = *image.Frames().SubImages(0);
  ASSERT_EQ(frame.LocalColors().EntryCount(), 256);
  for (int i = 0; i < 256; ++i) {
    const RGB c = colourOf(i);
    ASSERT_EQ(frame.LocalColors().ColorAt(i), gfx::RGBColor(c.r, c.g, c.b));
  }
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(frame.Pixels(x, y), (y * 64 + x) / 3 % 256);

  // One colour more fails, and the image keeps no frame.
  auto tooMany = Picture(257, 1, [&](int x, int) { return RGB{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(x / 256), 0}; });
  // The last pixel has green x / 256 = 1, so it differs from the first and the picture has 257
  // distinct colours.
  EXPECT_EQ(ErrorOf([&] { image.Assign(tooMany.get()); }), "Color table overflow");
  // A failed assignment leaves no partial frame behind.
  EXPECT_EQ(image.Frames().Count(), 0);
}

TEST(GIFImage, ReductionWithoutAPictureFailsCleanly) {
  auto bitmap = NoisePicture(4, 4, 1);
  TGIFImage image;
  image.ReductionMethod = colorreduce::rdCustomPalette;  // no custom palette is ever passed
  EXPECT_EQ(ErrorOf([&] { image.Assign(bitmap.get()); }), "Image is empty");
  EXPECT_EQ(image.Frames().Count(), 0);
}

TEST(GIFImage, FrameBoundsGrowTheScreenWithWarnings) {
  TGIFImage image;
  std::vector<std::string> warnings;
  // Warnings are collected in the order they are raised.
  image.WarningHandler = [&](TGIFSeverity, const std::string& message) { warnings.push_back(message); };
  auto bitmap = NoisePicture(10, 10, 2);
  image.Assign(bitmap.get());
  EXPECT_TRUE(warnings.empty()) << "a 0 x 0 screen simply grows";

  TGIFSubImage& frame = *image.Frames().SubImages(0);
  // A 10 x 10 frame placed at (5, 2) reaches 15 across and 12 down on a 10 x 10 screen, which
  // raises both size warnings and the screen warning; the screen then grows to 15 x 12.
  frame.SetFrameBounds(5, 2, 10, 10);
  EXPECT_EQ(warnings, (std::vector<std::string>{"Image width too small for contained frames",
                                                "Image height too small for contained frames",
                                                "Image exceeds Logical Screen size"}));
  EXPECT_EQ(image.Width(), 15);
  EXPECT_EQ(image.Height(), 12);

  // A new width reallocates the store, zero-filled.
  frame.SetPixels(3, 3, 77);
  // The frame is now 4 x 10, so its store is 40 bytes, and the 77 written before does not survive.
  frame.SetWidth(4);
  EXPECT_EQ(frame.PixelDataSize(), 40u);
  EXPECT_EQ(Indices(frame), std::vector<std::uint8_t>(40, 0));

  // The screen cannot shrink below a frame, nor below zero even without frames.
  TGIFImage blank;
  // After the resize the frame spans columns 5 to 8, so its right edge is 9: a width of 8 is
  // refused while 9 is accepted below; a negative size is refused even when there are no frames.
  for (auto [target, tooSmall] : {std::pair{&image, 8}, {&image, -1}, {&blank, -1}}) {
    EXPECT_EQ(ErrorOf([&] { target->SetWidth(tooSmall); }), "Image width too small for contained frames") << tooSmall;
    EXPECT_EQ(ErrorOf([&] { target->SetHeight(tooSmall); }), "Image height too small for contained frames") << tooSmall;
  }
  image.SetWidth(9);
  EXPECT_EQ(image.Width(), 9);
}

TEST(GIFImage, PixelAccessChecksCoordinates) {
  auto bitmap = NoisePicture(3, 2, 3);
  TGIFImage image;
  image.Assign(bitmap.get());
  TGIFSubImage& frame = *image.Frames().SubImages(0);
  // Valid coordinates for this 3 x 2 frame run from 0 to 2 across and 0 to 1 down; each pair here
  // lies one step outside.
  for (auto [x, y] : {std::pair{0, -1}, {0, 2}, {-1, 0}, {3, 1}})
    EXPECT_EQ(ErrorOf([&] { frame.Pixels(x, y); }), "Invalid pixel coordinates") << x << "," << y;
  frame.SetPixels(2, 1, 9);
  // Pixels are stored row by row, so element 2 of row 1 is the value set at (2, 1).
  EXPECT_EQ(frame.RowAddress(1)[2], 9);
}

TEST(GIFImage, PicturesLargerThanTheFileCanHoldAreRefused) {
  const std::string tooLarge = "Image too large for GIF: width and height are limited to 65535 pixels";
  // Either dimension alone at 65536 is enough for refusal, and no frame is kept.
  for (auto [w, h] : {std::pair{65536, 1}, {1, 65536}}) {
    gfx::TBitmap bitmap;
    bitmap.SetPixelFormat(gfx::pf8bit);
    bitmap.SetSize(w, h);
    TGIFImage image;
    EXPECT_EQ(ErrorOf([&] { image.Assign(&bitmap); }), tooLarge) << w << "x" << h;
    EXPECT_EQ(image.Frames().Count(), 0);
  }
  TGIFImage image;
  EXPECT_EQ(ErrorOf([&] { image.SetWidth(65536); }), tooLarge);
  auto bitmap = NoisePicture(2, 2, 1);
  image.Assign(bitmap.get());
  // Left 65535 plus width 1 ends at 65536, so the limit applies to the frame's far edge, not just
  // its size.
  EXPECT_EQ(ErrorOf([&] { image.Frames().SubImages(0)->SetFrameBounds(65535, 0, 1, 1); }), tooLarge);
}

TEST(GIFImage, AddFrameAndAssignFromOtherObjects) {
  TGIFImage image;
  auto a = NoisePicture(4, 3, 1);
  auto b = NoisePicture(6, 2, 2);
  // AddFrame returns the new frame's index; the screen becomes the largest extent of all frames, 6
  // wide from the second and 3 high from the first.
  EXPECT_EQ(image.AddFrame(a.get()), 0);
  EXPECT_EQ(image.AddFrame(b.get()), 1);
  EXPECT_EQ(image.Width(), 6);
  EXPECT_EQ(image.Height(), 3);
  // A frame is copied, pixels and extension blocks alike.
  auto control = std::make_unique<TGIFGraphicControlExtension>(&image);
  control->Delay = 7;
  image.Frames().SubImages(0)->AddExtension(std::move(control));
  // Adding a frame of the same image appends a copy with its own extension objects rather than
  // sharing the original's.
  EXPECT_EQ(image.AddFrame(image.Frames().SubImages(0)), 2);
  TGIFSubImage& copied = *image.Frames().SubImages(2);
  EXPECT_EQ(Indices(copied), Indices(*image.Frames().SubImages(0)));
  ASSERT_EQ(copied.ExtensionBlocks().Count(), 1);
  ASSERT_NE(copied.ControlExtension(), nullptr);
  EXPECT_NE(copied.ControlExtension(), image.Frames().SubImages(0)->ControlExtension());
  EXPECT_EQ(copied.ControlExtension()->Delay, 7);

  TGIFTrailer trailer(&image);
  // A trailer is refused and the frame count stays at 3.
  EXPECT_EQ(ErrorOf([&] { image.AddFrame(&trailer); }), "Object type not supported for operation");
  EXPECT_EQ(image.Frames().Count(), 3);

  // A graphic that cannot become a frame: the platform's conversion error naming both classes.
  OpaqueGraphic opaque;
  // A graphic that cannot become a bitmap must surface as gfx::EConvertError, and afterwards the
  // image holds no frames.
  try {
    image.Assign(&opaque);
    FAIL() << "no error";
  } catch (const gfx::EConvertError& e) {
    EXPECT_NE(std::string(e.what()).find("OpaqueGraphic"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("TGIFImage"), std::string::npos) << e.what();
  }
  EXPECT_EQ(image.Frames().Count(), 0);

  // Null empties the image; another TGIFImage is copied.
  image.Assign(a.get());
  TGIFImage copy;
  copy.Assign(&image);
  ASSERT_EQ(copy.Frames().Count(), 1);
  EXPECT_EQ(Indices(*copy.Frames().SubImages(0)), Indices(*image.Frames().SubImages(0)));
  EXPECT_EQ(copy.Width(), 4);
  // Assigning null clears all frames and resets the screen to zero width.
  image.Assign(nullptr);
  EXPECT_TRUE(image.Empty());
  EXPECT_EQ(image.Width(), 0);
}

TEST(GIFImage, AddedFrameKeepsItsControlBlockInFrontOfItsDescriptor) {
  TGIFImage source;
  auto bitmap = NoisePicture(3, 2, 4);
  source.Assign(bitmap.get());
  auto control = std::make_unique<TGIFGraphicControlExtension>(&source);
  // The delay is expected in the saved bytes as 0x02, 0x01, low byte first.
  control->Delay = 0x0102;
  control->TransparentColorIndex = 5;
  source.Frames().SubImages(0)->AddExtension(std::move(control));

  TGIFImage image;
  image.AddFrame(source.Frames().SubImages(0));
  gfx::TMemoryStream stream;
  image.SaveToStream(stream);
  const auto bytes = stream.Bytes();
  // At least 22 bytes are needed to read the control block at offsets 13 to 20 and the descriptor
  // introducer at 21.
  ASSERT_GT(bytes.size(), 22u);
  // The graphic control extension makes the saved file GIF89a.
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "GIF89a");
  // No global table: the 13-byte header, the 8-byte control block, then the descriptor.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 13, bytes.begin() + 22),
            (std::vector<std::uint8_t>{0x21, 0xF9, 4, 0, 0x02, 0x01, 5, 0, 0x2C}));
  // An independent decoder must read back the same indices as the source frame.
  const auto decoded = testsupport::DecodeGIF(bytes);
  EXPECT_EQ(decoded.indices, Indices(*source.Frames().SubImages(0)));
}

TEST(GIFImage, ProgressOfImportAndSave) {
  struct Event {
    gfx::TProgressStage stage;
    int percent;
    std::string message;
    bool operator==(const Event&) const = default;
  };
  std::vector<Event> events;
  TGIFImage image;
  image.OnProgress = [&](gfx::TGraphic*, gfx::TProgressStage stage, std::uint8_t percent, bool, const gfx::TRect&,
                         const std::string& message) { events.push_back({stage, percent, message}); };
  auto bitmap = NoisePicture(3, 70, 1);
  image.Assign(bitmap.get());
  const std::vector<Event> converting = {{gfx::psStarting, 0, "Converting..."},
                                         {gfx::psRunning, 0, "Converting..."},
                                         {gfx::psRunning, 46, "Converting..."},
                                         {gfx::psRunning, 91, "Converting..."},
                                         {gfx::psEnding, 100, "Converting..."}};
  EXPECT_EQ(events, converting);
  // Clearing the events between the two operations keeps the saving sequence apart from the
  // converting one.
  events.clear();
  gfx::TMemoryStream stream;
  image.SaveToStream(stream);
  EXPECT_EQ(events, (std::vector<Event>{{gfx::psStarting, 0, "Saving..."},
                                        {gfx::psRunning, 100, "Saving..."},
                                        {gfx::psEnding, 100, "Saving..."}}));
}

TEST(GIFImage, ExtensionsAndSortedColoursNeed89a) {
  TGIFImage image;
  auto bitmap = NoisePicture(2, 2, 1);
  image.Assign(bitmap.get());
  TGIFSubImage& frame = *image.Frames().SubImages(0);
  EXPECT_EQ(frame.RequiredVersion(), gv87a);
  // A sorted local colour table alone raises the image's requirement to GIF89a.
  frame.LocalColors().SetSorted(true);
  EXPECT_EQ(image.RequiredVersion(), gv89a);
  // Sorting is turned off again so that the next check tests the extension block alone.
  frame.LocalColors().SetSorted(false);
  auto control = std::make_unique<TGIFGraphicControlExtension>(&image);
  TGIFGraphicControlExtension* raw = control.get();
  frame.AddExtension(std::move(control));
  // The frame owns the block after the move, and ControlExtension returns that same block.
  EXPECT_EQ(frame.ControlExtension(), raw);
  EXPECT_EQ(image.RequiredVersion(), gv89a);
}
