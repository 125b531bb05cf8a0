// The first half of a press: beep, target window, region, pixels and title.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "app/ApplicationErrors.h"

#include "tests/app/FormFixture.h"
#include "tests/support/Decoders.h"

using namespace app;
using gfx::TRect;

namespace {

// Stands for the expected desktop name in the cases below. It is swapped for DesktopName(codePage)
// before comparing, so the expectation follows the code page.
const std::string DesktopTitle = "デスクトップ";
constexpr WindowHandle Root = 1;

// Gives two windows known rectangles and titles: the program's own window, 2×3 with a 1×1 client
// area, and Root, 6×5 with a 99×99 client area, so each case can be told apart by its size.
struct CaptureTest : FormFixture {
  void SetUp() override {
    FormFixture::SetUp();
    desktop.windowRects[OwnWindow] = {192, 114, 194, 117};
    desktop.clientRects[OwnWindow] = {0, 0, 1, 1};
    desktop.titles[OwnWindow] = "Vantora";
    desktop.windowRects[Root] = {0, 0, 6, 5};
    desktop.clientRects[Root] = {0, 0, 99, 99};
    desktop.titles[Root] = "root";
  }
};

}  // namespace

// Each case sets the active and foreground windows, then checks which window, surface and
// rectangle the single copy used, the bitmap size and the one file saved, named number-title.
TEST_F(CaptureTest, AreaPicksTargetRectangleSurfaceAndTitle) {
  struct Case {
    CaptureArea area;
    WindowHandle active, foreground;
    WindowHandle target;
    TSurface surface;
    TRect bounds;
    int width, height;
    const char* file;
  };
  const Case cases[] = {
      // The program's own window is active: it captures itself.
      {caActiveWindow, OwnWindow, OtherWindow, OwnWindow, TSurface::Window, {192, 114, 194, 117}, 2, 3, "1-Vantora.bmp"},
      // Another program in front: the foreground window.
      {caActiveWindow, NoWindow, OtherWindow, OtherWindow, TSurface::Window, {100, 50, 104, 53}, 4, 3, "1-Other.bmp"},
      // No window at all: the desktop window, asked for its text like any other.
      {caActiveWindow, NoWindow, NoWindow, Root, TSurface::Window, {0, 0, 6, 5}, 6, 5, "1-root.bmp"},
      {caActiveClient, OwnWindow, OtherWindow, OwnWindow, TSurface::Client, {0, 0, 1, 1}, 1, 1, "1-Vantora.bmp"},
      {caActiveClient, NoWindow, OtherWindow, OtherWindow, TSurface::Client, {0, 0, 3, 2}, 3, 2, "1-Other.bmp"},
      {caActiveClient, NoWindow, NoWindow, Root, TSurface::Client, {0, 0, 99, 99}, 99, 99, "1-root.bmp"},
      // The whole desktop: always the desktop window, its window rectangle, never its text.
      {caDesktop, OwnWindow, OtherWindow, Root, TSurface::Desktop, {0, 0, 6, 5}, 6, 5, "1-デスクトップ.bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    testsupport::TempDir folder;
    // A new temporary folder per case makes every case start at number 1 and lets Files see only
    // the file this press wrote.
    shell.specialFolders[CSIDL_DESKTOPDIRECTORY] = folder.Path() + "/";
    view.area = c.area;
    desktop.activeWindow = c.active;
    desktop.foregroundWindow = c.foreground;
    // Both call logs are cleared, so the counts below belong to this press only.
    desktop.copies.clear();
    desktop.calls.clear();
    Press();
    ASSERT_EQ(desktop.copies.size(), 1u);
    // The copy is driven by the very region that sized the bitmap.
    EXPECT_EQ(desktop.copies[0].region.window, c.target);
    EXPECT_EQ(desktop.copies[0].region.surface, c.surface);
    EXPECT_EQ(desktop.copies[0].region.bounds, c.bounds);
    EXPECT_EQ(desktop.copies[0].width, c.width);
    EXPECT_EQ(desktop.copies[0].height, c.height);
    EXPECT_EQ(desktop.copies[0].format, gfx::pf32bit) << "sized at the screen's depth";
    EXPECT_EQ(std::count(desktop.calls.begin(), desktop.calls.end(), "CaptureRegion"), 1);
    // The desktop area never asks for window text, while both window areas ask exactly once.
    EXPECT_EQ(std::count(desktop.calls.begin(), desktop.calls.end(), "GetWindowText"), c.area == caDesktop ? 0 : 1);
    // The saved file is reloaded to confirm that its dimensions match the copied region.
    EXPECT_EQ(Files(folder.Path()), std::vector<std::string>{c.file});
    gfx::TBitmap saved;
    saved.LoadFromFile(folder.File(c.file));
    EXPECT_EQ(saved.Width(), c.width);
    EXPECT_EQ(saved.Height(), c.height);
  }
}

// The beep is the first recorded call, before any window is looked up, and the title is read only
// after the pixels are copied.
TEST_F(CaptureTest, BeepComesFirstThenTheChainInOrder) {
  desktop.calls.clear();
  Press();
  EXPECT_EQ(desktop.calls, (std::vector<std::string>{"MessageBeep", "GetActiveWindow", "GetForegroundWindow",
                                                     "CaptureRegion", "CopyToBitmap", "GetWindowText"}));
}

// The title is limited to 1023 bytes without splitting a character. For example, 1022 'x' followed
// by a 3-byte UTF-8 character would reach 1025 bytes, so the character is dropped and 1022 remain.
// In a single-byte code page, one 0xE9 still fits as byte 1023.
TEST_F(CaptureTest, TitleFallsBackToTheDesktopNameAndIsCutAt1023BytesOnACharacter) {
  const std::string x1022(1022, 'x');
  struct Case {
    CaptureArea area;
    TCodePage codePage;
    std::string windowTitle;
    std::string expected;
  };
  const Case cases[] = {
      {caActiveWindow, TCodePage::cpUTF8, "", DesktopTitle},
      {caActiveClient, TCodePage::cpUTF8, "", DesktopTitle},
      {caActiveWindow, TCodePage::cpUTF8, std::string("\0hidden", 7), DesktopTitle},  // only up to the first zero byte
      {caActiveClient, TCodePage::cpUTF8, std::string("ab\0cd", 5), "ab"},
      {caActiveWindow, TCodePage::cpUTF8, std::string(1100, 'x'), std::string(1023, 'x')},
      {caActiveWindow, TCodePage::cpSingleByte, x1022 + "\xE9\xE9", x1022 + "\xE9"},
      // A character across byte 1023 goes whole, in every code page's own sense.
      {caActiveWindow, TCodePage::cpUTF8, x1022 + "あ", x1022},
      {caActiveWindow, TCodePage::cpUTF8, "x" + x1022 + "あ", "x" + x1022},
      {caActiveWindow, TCodePage::cpShiftJIS, x1022 + "\x83\x66", x1022},
      {caActiveWindow, TCodePage::cpShiftJIS, "\x83\x66" + std::string(1021, 'x') + "\x83\x66", "\x83\x66" + std::string(1021, 'x')},
      // A platform that cut inside a character leaves a lone lead byte: it goes too.
      {caActiveWindow, TCodePage::cpShiftJIS, "ab\x83", "ab"},
      {caActiveWindow, TCodePage::cpUTF8, "ab\xE3\x81", "ab"},
      {caActiveClient, TCodePage::cpUTF8, "Other", "Other"},  // the client capture uses the window's title
      {caDesktop, TCodePage::cpUTF8, "Other", DesktopTitle},
  };
  for (const Case& c : cases) {
    // The trace shows the area, the code page number and the raw title length, because the titles
    // themselves are too long to print.
    SCOPED_TRACE(testing::Message() << c.area << " " << c.codePage.Number() << " " << c.windowTitle.size());
    view.area = c.area;
    form.SetCodePage(c.codePage);
    desktop.titles[OtherWindow] = c.windowTitle;
    // Only cases marked with DesktopTitle expect the localised desktop name. The others compare
    // bytes exactly.
    const std::string expected = c.expected == DesktopTitle ? DesktopName(c.codePage) : c.expected;
    EXPECT_EQ(form.CaptureScreen().title, expected);
  }
  // The Shift-JIS desktop name is checked once more against its exact bytes rather than against
  // DesktopName.
  form.SetCodePage(TCodePage::cpShiftJIS);
  desktop.titles[OtherWindow] = "";
  EXPECT_EQ(form.CaptureScreen().title, "\x83\x66\x83\x58\x83\x4E\x83\x67\x83\x62\x83\x76")
      << "the desktop name in the window titles' own code page";
}

// Tries both read failures with every output format. The failure must end the press in exactly one
// error box and leave no file behind.
TEST_F(CaptureTest, ScreenThatCannotBeReadEndsThePressInTheErrorBoxWithNoFile) {
  // "The screen could not be read. Nothing was saved." / "The window closed while it was
  // being captured. Nothing was saved.": both end in a multi-byte character, so the box
  // appends ".".
  for (std::string_view message : {ScreenReadFailedText, WindowVanishedText}) {
    for (const output::TFormatRow& row : output::OutputFormats) {
      const OutputFormat format = row.format;
      SCOPED_TRACE(testing::Message() << message << " " << format);
      view.format = format;
      view.errorBoxes.clear();
      // Setting copyFailure makes the fake copy fail with that message.
      desktop.copyFailure = std::string(message);
      errors.Run([&] { Press(); });
      ASSERT_EQ(view.errorBoxes.size(), 1u);
      EXPECT_EQ(view.errorBoxes[0].message, std::string(message) + ".");
      EXPECT_TRUE(Files().empty()) << "the press ends before any file is created";
    }
  }
  // With the failure cleared, the following press succeeds, and because the failed presses left no
  // files it still gets number 1.
  desktop.copyFailure.reset();
  Press();
  EXPECT_EQ(Files(), std::vector<std::string>{"1-Other.jpg"}) << "the next press saves under the first number";
}

// Zero and negative sizes still create a file, of 0 bytes. Numbers are counted per extension, so
// BMP and JPEG each reach 1 and 2.
TEST_F(CaptureTest, ZeroSizeRectangleStillSavesAnEmptyFile) {
  const std::pair<TRect, OutputFormat> cases[] = {
      {{0, 0, 0, 0}, ofBMP}, {{0, 0, 5, 0}, ofJPEG}, {{0, 0, 0, 7}, ofBMP}, {{0, 0, 3, -4}, ofJPEG}};
  for (const auto& [rect, format] : cases) {
    view.area = caActiveClient;
    view.format = format;
    desktop.clientRects[OtherWindow] = rect;
    Press();
  }
  EXPECT_EQ(Files(), (std::vector<std::string>{"1-Other.bmp", "1-Other.jpg", "2-Other.bmp", "2-Other.jpg"}));
  for (const std::string& name : Files()) EXPECT_EQ(std::filesystem::file_size(Desktop(name)), 0u) << name;
}

TEST_F(CaptureTest, BeepSoundsEvenWhenEveryNameIsTaken) {
  view.save = smFolder;
  view.dir = desktopDir.Path() + gfx::PathDelimiter;
  // Fills every number from 1 to 9999 with a 4-byte file. In folder mode the names carry no title,
  // only the number and the extension.
  for (int n = 1; n <= 9999; ++n) std::ofstream(Desktop(std::to_string(n) + "-.bmp")) << "mine";
  const int before = desktop.beeps;
  Press();
  EXPECT_EQ(desktop.beeps, before + 1);
  EXPECT_EQ(desktop.copies.size(), 1u) << "captured, then nowhere to save";
  EXPECT_EQ(Files().size(), 9999u) << "nothing written, nothing replaced";
  // The last file still holds its 4 bytes, which shows nothing was overwritten.
  EXPECT_EQ(testsupport::ReadFile(Desktop("9999-.bmp")).size(), 4u);
  EXPECT_TRUE(view.errorBoxes.empty());
  // With no free number, SaveCapture returns nullopt and still shows no error box.
  EXPECT_EQ(form.SaveCapture(*form.CaptureScreen().bitmap, "Other"), std::nullopt);

  // Freeing number 5 makes it the first free one, so the next save goes there and reports that
  // path.
  std::filesystem::remove(Desktop("5-.bmp"));
  EXPECT_EQ(form.SaveCapture(*form.CaptureScreen().bitmap, "Other"), Desktop("5-.bmp")) << "the path it wrote";
  EXPECT_GT(testsupport::ReadFile(Desktop("5-.bmp")).size(), 4u);
}

// For 15-, 16- and 32-bit screens and for BMP and JPEG output, SaveCapture must first turn the
// bitmap into 24 bits, changing the caller's bitmap in place.
TEST_F(CaptureTest, EveryEncoderReceivesTwentyFourBits) {
  for (gfx::TPixelFormat screen : {gfx::pf15bit, gfx::pf16bit, gfx::pf32bit}) {
    for (OutputFormat format : {ofBMP, ofJPEG}) {
      SCOPED_TRACE(testing::Message() << "screen " << int(screen) << " format " << format);
      testsupport::TempDir folder;
      view.save = smFolder;
      view.dir = folder.Path() + "/";
      view.format = format;
      desktop.screenFormat = screen;
      desktop.clientRects[OtherWindow] = {0, 0, 16, 16};
      view.area = caActiveClient;

      TCapture capture = form.CaptureScreen();
      ASSERT_EQ(capture.bitmap->PixelFormat(), screen);
      // The screen pixels are taken as RGB before saving, to compare against what is read back.
      const testsupport::RGBImage screenPixels = testsupport::ToRGB(*capture.bitmap);
      form.SaveCapture(*capture.bitmap, capture.title);
      EXPECT_EQ(capture.bitmap->PixelFormat(), gfx::pf24bit) << "converted in place before the dispatch";

      const std::string path = folder.File(std::string("1-") + std::string(output::FormatExtension(format)));
      if (format == ofBMP) {
        const auto file = testsupport::ReadFile(path);
        ASSERT_GE(file.size(), 30u);
        // Offset 28 of a BMP file is the bits-per-pixel field of its info header.
        EXPECT_EQ(file[28], 24) << "bits per pixel";
        gfx::TBitmap back;
        back.LoadFromFile(path);
        EXPECT_EQ(testsupport::ToRGB(back).pixels, screenPixels.pixels);
      } else {
        // JPEG is lossy, so the comparison is a mean absolute difference per channel byte, with a
        // bound loose enough for compression. A red/blue swap would still exceed it.
        const testsupport::RGBImage decoded = testsupport::DecodeJPEG(testsupport::ReadFile(path));
        ASSERT_EQ(decoded.pixels.size(), screenPixels.pixels.size());
        double total = 0;
        for (std::size_t i = 0; i < decoded.pixels.size(); ++i)
          total += std::abs(int(decoded.pixels[i]) - int(screenPixels.pixels[i]));
        EXPECT_LT(total / decoded.pixels.size(), 12.0) << "colours as on screen, red not swapped with blue";
      }
    }
  }
}
