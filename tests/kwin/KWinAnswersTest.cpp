// The KWin road against answers a virtual KWin does not give on demand, served by a fake
// screenshot service: a window capture KWin never answers ends at the deadline in the
// message and the next press works; a picture whose pipe never ends is reported as
// incomplete; a translucent window, whose frame the capture cannot show, comes as the
// screen shows the frame's rectangle.
#include <gtest/gtest.h>

#include <chrono>

#include "app/ports/ScreenReadError.h"
#include "platform/kwin/KWinDesktop.h"
#include "platform/kwin/KWinTexts.h"
#include "tests/support/kwin/FakeKWin.h"
#include "tests/support/Decoders.h"

namespace {

using namespace std::chrono_literals;
using kwintest::FakeAnswer;
using kwintest::FakePicture;

// A picture whose every pixel differs from its neighbours, with the given alpha.
FakePicture Picture(std::uint32_t width, std::uint32_t height, std::uint32_t alpha, std::uint32_t format) {
  FakePicture picture{width, height, format, {}};
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) picture.words.push_back(alpha << 24 | (x * 7) << 16 | (y * 5) << 8 | (x + y));
  }
  return picture;
}

// What an opaque picture shows, as RGB.
testsupport::RGBImage Shown(const FakePicture& picture) {
  testsupport::RGBImage image{static_cast<int>(picture.width), static_cast<int>(picture.height), 3, {}};
  for (const std::uint32_t word : picture.words)
    image.pixels.insert(image.pixels.end(), {std::uint8_t(word >> 16), std::uint8_t(word >> 8), std::uint8_t(word)});
  return image;
}

// The message a capture ends in, or "" when it gives a picture.
std::string CaptureMessage(kwin::TKWinDesktop& desktop, app::TSurface surface) {
  try {
    desktop.CaptureSurface(app::ActiveWindowToken, surface);
    return "";
  } catch (const app::EScreenReadError& error) {
    return error.what();
  }
}

TEST(KWinAnswers, AWindowCaptureNeverAnsweredEndsAtTheDeadlineAndTheNextPressWorks) {
  kwintest::FakeKWinScript script;
  script.windowAnswer = FakeAnswer::Silent;
  script.workspace = Picture(32, 24, 0xFF, kwin::RawARGB32Premultiplied);
  kwintest::FakeKWin fake(script);
  const dbus::TBus bus = fake.Connect();
  kwin::TKWinDesktop desktop(bus, 400ms);

  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(CaptureMessage(desktop, app::TSurface::Client), std::string(kwin::Msg::NoActiveWindow));
  EXPECT_GE(std::chrono::steady_clock::now() - started, 400ms);

  const app::TSurfaceCapture next = desktop.CaptureSurface(app::DesktopToken, app::TSurface::Desktop);
  EXPECT_EQ(testsupport::ToRGB(*next.bitmap).pixels, Shown(script.workspace).pixels);
}

TEST(KWinAnswers, APictureWhosePipeNeverEndsIsIncomplete) {
  kwintest::FakeKWinScript script;
  script.windowAnswer = FakeAnswer::NeverEnds;
  script.window = Picture(40, 30, 0xFF, kwin::RawRGB32);
  script.frame = {10, 10, 50, 40};
  kwintest::FakeKWin fake(script);
  const dbus::TBus bus = fake.Connect();
  kwin::TKWinDesktop desktop(bus, 400ms);
  EXPECT_EQ(CaptureMessage(desktop, app::TSurface::Client), std::string(kwin::Msg::IncompletePicture));
}

// The window's capture is translucent all over (shadow margins around a 40x30 frame, the
// frame itself at half alpha): no opaque frame shows where to crop, so the frame's
// rectangle is taken from the screen instead, with the window's caption.
TEST(KWinAnswers, ATranslucentWindowComesAsTheScreenShowsItsFrame) {
  kwintest::FakeKWinScript script;
  script.window = Picture(60, 50, 0x80, kwin::RawARGB32);
  script.frame = {100, 80, 140, 110};
  script.caption = "半透明の窓";
  script.area = Picture(40, 30, 0xFF, kwin::RawARGB32Premultiplied);
  kwintest::FakeKWin fake(script);
  const dbus::TBus bus = fake.Connect();
  kwin::TKWinDesktop desktop(bus, 2s);

  const app::TSurfaceCapture capture =
      desktop.CaptureSurface(app::ActiveWindowToken, app::TSurface::Window);
  EXPECT_EQ(capture.title, "半透明の窓");
  ASSERT_EQ(fake.AreasAsked().size(), 1u);
  EXPECT_TRUE(fake.AreasAsked()[0] == (gfx::TRect{100, 80, 140, 110}));
  const testsupport::RGBImage got = testsupport::ToRGB(*capture.bitmap);
  EXPECT_EQ(got.width, 40);
  EXPECT_EQ(got.pixels, Shown(script.area).pixels);
}

}  // namespace
