// Screen copies through ext-image-copy-capture against a fake compositor of our own (no
// compositor here offers the protocol): the desktop and regions equal the served pixels,
// at scale 1 and 2 and in either byte order, every output asked for at once; a failed frame, a stopped session or formats
// we cannot read end the press in the read error and the next press works (a frame failed
// because the output changed is tried again); the protocol
// is preferred to wlr-screencopy, which stays the road where it is the only one.
#include <gtest/gtest.h>
#include <wayland-client-protocol.h>

#include <functional>
#include <string>

#include "app/ports/ScreenReadError.h"
#include "platform/wayland/OutputLayout.h"
#include "platform/wayland/ScreenCopy.h"
#include "platform/wayland/WaylandConnection.h"
#include "platform/wayland/WlrootsDesktop.h"
#include "platform/wayland/WlrootsProbe.h"
#include "tests/wayland/FakeImageCapture.h"
#include "text/Catalogue.h"

namespace {

using waylandtest::FakeImageCapture;
using waylandtest::Rgb;
using waylandtest::TFakeOptions;
using waylandtest::TFault;

// Two outputs side by side: 160x120 at scale 1, then 200x160 buffer pixels at scale 2
// (100x80 logical), the desktop 260x120 with a corner below the second that no output shows.
TFakeOptions Outputs(std::vector<waylandtest::TFakeOutput> outputs) {
  TFakeOptions options;
  options.outputs = std::move(outputs);
  return options;
}
TFakeOptions TwoOutputs() { return Outputs({{0, 0, 160, 120, 1}, {160, 0, 200, 160, 2}}); }

// The first pixel that differs from want(x, y), or an empty string.
std::string Difference(const gfx::TBitmap& got, int width, int height, const std::function<Rgb(int, int)>& want) {
  if (got.Width() != width || got.Height() != height)
    return "size " + std::to_string(got.Width()) + "x" + std::to_string(got.Height()) + ", want " +
           std::to_string(width) + "x" + std::to_string(height);
  if (got.PixelFormat() != gfx::pf24bit) return "not the encoders' 24-bit picture";
  const int size = 3;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p = got.ScanLine(y) + size * x;
      const Rgb w = want(x, y);
      if (Rgb{p[2], p[1], p[0]} != w)
        return "pixel " + std::to_string(x) + "," + std::to_string(y) + " is " + std::to_string(p[2]) + "," +
               std::to_string(p[1]) + "," + std::to_string(p[0]) + ", want " + std::to_string(w.r) + "," +
               std::to_string(w.g) + "," + std::to_string(w.b);
    }
  }
  return "";
}

// The desktop of TwoOutputs at scale 2: the first output enlarged, the second as it is.
std::function<Rgb(int, int)> DesktopPixels(const FakeImageCapture& fake) {
  return [&fake](int x, int y) -> Rgb {
    if (x < 320) return fake.Pixel(0, x / 2, y / 2);
    if (y < 160) return fake.Pixel(1, x - 320, y);
    return {0, 0, 0};
  };
}

TEST(ExtCopy, TheDesktopAndRegionsEqualTheServedPixels) {
  FakeImageCapture fake(TwoOutputs());
  wayland::WaylandConnection connection(fake.Socket().c_str());
  ASSERT_EQ(connection.CopyProtocol(), wayland::TCopyProtocol::ImageCopyCapture);

  const auto desktop = wayland::CopyDesktopRegion(connection, wayland::DesktopBounds(connection.Outputs()));
  EXPECT_EQ(Difference(*desktop, 520, 240, DesktopPixels(fake)), "");

  // Regions inside one output (desktop coordinates): its buffer pixels from the matching origin.
  struct Case {
    gfx::TRect rect;
    int output, originX, originY, scale;
  };
  for (const Case& c : {Case{{30, 20, 100, 90}, 0, 30, 20, 1}, Case{{170, 10, 230, 50}, 1, 20, 20, 2},
                        Case{{160, 0, 260, 80}, 1, 0, 0, 2}, Case{{159, 119, 160, 120}, 0, 159, 119, 1}}) {
    const auto region = wayland::CopyDesktopRegion(connection, c.rect);
    EXPECT_EQ(Difference(*region, c.rect.Width() * c.scale, c.rect.Height() * c.scale,
                         [&](int x, int y) { return fake.Pixel(c.output, c.originX + x, c.originY + y); }),
              "")
        << c.rect.Left << "," << c.rect.Top;
  }
  const waylandtest::TFakeRecord record = fake.Record();
  EXPECT_EQ(record.lastOptions, 0u) << "the pointer is not painted";
  EXPECT_TRUE(record.wholeBufferDamaged) << "the reused buffer is written whole";
}

TEST(ExtCopy, ReadsTheFormatsTheCompositorOffers) {
  for (const std::vector<std::uint32_t>& formats :
       {std::vector<std::uint32_t>{WL_SHM_FORMAT_XBGR8888}, {WL_SHM_FORMAT_NV12, WL_SHM_FORMAT_ABGR8888},
        {WL_SHM_FORMAT_RGB565, WL_SHM_FORMAT_ARGB8888}}) {
    TFakeOptions options = Outputs({{0, 0, 64, 48, 1}});
    options.shmFormats = formats;
    FakeImageCapture fake(options);
    wayland::WaylandConnection connection(fake.Socket().c_str());
    const auto picture = wayland::CopyDesktopRegion(connection, {0, 0, 64, 48});
    EXPECT_EQ(Difference(*picture, 64, 48, [&](int x, int y) { return fake.Pixel(0, x, y); }), "")
        << formats.back();
  }
}

// Every output is asked for before any is waited for: the fake answers no frame until each
// output has one waiting (a copy that waited for one output before asking for the next
// would wait half a second for nothing, then be counted).
TEST(ExtCopy, EveryOutputIsAskedForBeforeAnyIsAwaited) {
  TFakeOptions options = TwoOutputs();
  options.answerTogether = true;
  FakeImageCapture fake(options);
  wayland::WaylandConnection connection(fake.Socket().c_str());
  for (int press = 0; press < 2; ++press) {
    const auto desktop = wayland::CopyDesktopRegion(connection, wayland::DesktopBounds(connection.Outputs()));
    EXPECT_EQ(Difference(*desktop, 520, 240, DesktopPixels(fake)), "") << "press " << press;
  }
  EXPECT_EQ(fake.Record().imageCaptures, 4);
  EXPECT_EQ(fake.Record().framesAnsweredAlone, 0);
}

// A press the compositor cannot serve ends in the read error; the next press, on the same
// connection, works. A frame failed because the output changed is tried again at once.
TEST(ExtCopy, AFailedCopyEndsInTheReadErrorAndTheNextWorks) {
  FakeImageCapture fake(TwoOutputs());
  wayland::WlrootsDesktop desktop(std::make_unique<wayland::WaylandConnection>(fake.Socket().c_str()), nullptr, {});
  const auto capture = [&] { return desktop.CaptureSurface(app::DesktopToken, app::TSurface::Desktop); };
  for (const TFault fault : {TFault::FailFrame, TFault::StopSession, TFault::UnreadableFormats}) {
    fake.InjectFault(fault);
    try {
      capture();
      ADD_FAILURE() << "fault " << int(fault) << " was not reported";
    } catch (const app::EScreenReadError& error) {
      EXPECT_EQ(app::ScreenReadFailedText, error.what()) << int(fault);
    }
    EXPECT_EQ(Difference(*capture().bitmap, 520, 240, DesktopPixels(fake)), "") << int(fault);
  }

  const int before = fake.Record().imageCaptures;
  fake.InjectFault(TFault::ChangeConstraints);
  EXPECT_EQ(Difference(*capture().bitmap, 520, 240, DesktopPixels(fake)), "");
  EXPECT_EQ(fake.Record().imageCaptures - before, 3) << "the first output's frame taken twice, the second's once";
}

// The fake's wlr-screencopy fails every copy: a copy that works went through ext-image-copy-capture.
TEST(ExtCopy, PreferredToScreenCopyWhichStaysTheRoadWhereAlone) {
  const text::LanguageScope english("en");  // the notice's words are checked in English
  // A sway session whose IPC is asked only when a window is captured.
  const auto sway = [](const char* name) -> const char* {
    return std::string_view(name) == "SWAYSOCK" ? "/nonexistent/sway-ipc.sock" : nullptr;
  };
  {
    TFakeOptions options = TwoOutputs();
    options.failingScreenCopy = true;
    FakeImageCapture fake(options);
    wayland::TWlrootsRoad road = wayland::ProbeWlroots(fake.Socket().c_str(), nullptr, sway);
    ASSERT_NE(road.desktop, nullptr);
    EXPECT_NE(road.notice.find("captured through ext-image-copy-capture and sway's IPC"), std::string::npos)
        << road.notice;
    const app::TSurfaceCapture capture = road.desktop->CaptureSurface(app::DesktopToken, app::TSurface::Desktop);
    EXPECT_EQ(Difference(*capture.bitmap, 520, 240, DesktopPixels(fake)), "");
    EXPECT_EQ(fake.Record().imageCaptures, 2);
    EXPECT_EQ(fake.Record().screenCopyRequests, 0);
  }
  {
    TFakeOptions options = TwoOutputs();
    options.imageCopyCapture = false, options.failingScreenCopy = true;
    FakeImageCapture fake(options);
    wayland::TWlrootsRoad road = wayland::ProbeWlroots(fake.Socket().c_str(), nullptr, sway);
    ASSERT_NE(road.desktop, nullptr);
    EXPECT_NE(road.notice.find("captured through wlr-screencopy and sway's IPC"), std::string::npos) << road.notice;
    EXPECT_THROW(road.desktop->CaptureSurface(app::DesktopToken, app::TSurface::Desktop), app::EScreenReadError);
    EXPECT_GE(fake.Record().screenCopyRequests, 1);
  }
  {
    TFakeOptions options = TwoOutputs();
    options.imageCopyCapture = false;
    FakeImageCapture fake(options);
    EXPECT_EQ(wayland::ProbeWlroots(fake.Socket().c_str(), nullptr, sway).desktop, nullptr)
        << "no copy protocol: not a road";
  }
}

}  // namespace
