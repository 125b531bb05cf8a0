// vantora-shot on a real KWin (virtual screen, software rendering) with the native test
// window: each area equals KWin's own picture of the same rectangle, the frame comes
// without KWin's shadow, the title names the file, a capture with no window ends in the
// message, and KWin's authorisation through the installed desktop file.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <thread>

#include "platform/kwin/KWinTexts.h"
#include "platform/kwin/RawImage.h"
#include "platform/kwin/ScreenShot2.h"
#include "tests/kwin/KWinSession.h"
#include "tests/support/Decoders.h"
#include "tests/wayland/TestWindowPixels.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::RGBImage;

namespace {

struct Shot {
  int status = -1;
  std::string out, err;
};

Shot RunShot(const kwintest::KWinSession& session, const std::string& program, const std::string& args) {
  Shot shot;
  shot.out = session.Run(program + " " + args, &shot.status, &shot.err);
  return shot;
}

RGBImage Decode(const std::string& path) {
  if (path.ends_with(".png")) return testsupport::DecodePNG(testsupport::ReadFile(path));
  return testsupport::DecodeBMPWithSystemTool(path);
}

// KWin's own picture of a rectangle of the workspace, as RGB.
RGBImage KWinPicture(const kwin::TScreenShot2& screenShot, const gfx::TRect& rect) {
  const kwin::TRawImage image = screenShot.CaptureArea(rect);
  return testsupport::ToRGB(*kwin::ToBitmap(image, {0, 0, rect.Width(), rect.Height()}));
}

// The test window's known picture.
RGBImage TestWindowPicture() {
  RGBImage image{testwindow::DefaultWidth, testwindow::DefaultHeight, 3, {}};
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t p = testwindow::PixelAt(x, y, image.width, image.height);
      image.pixels.insert(image.pixels.end(), {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)});
    }
  }
  return image;
}

// The first pixel that differs, or "" when the pictures are equal.
std::string FirstDifference(const RGBImage& actual, const RGBImage& expected) {
  if (actual.width != expected.width || actual.height != expected.height) {
    return "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) + ", expected " +
           std::to_string(expected.width) + "x" + std::to_string(expected.height);
  }
  for (int y = 0; y < actual.height; ++y) {
    for (int x = 0; x < actual.width; ++x) {
      const std::uint8_t* a = actual.At(x, y);
      const std::uint8_t* e = expected.At(x, y);
      if (a[0] != e[0] || a[1] != e[1] || a[2] != e[2]) {
        char text[96];
        std::snprintf(text, sizeof text, "(%d, %d): %02x%02x%02x, expected %02x%02x%02x", x, y, a[0], a[1], a[2], e[0],
                      e[1], e[2]);
        return text;
      }
    }
  }
  return "";
}

class KWinShot : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { session_ = new kwintest::KWinSession({}); }
  static void TearDownTestSuite() {
    delete session_;
    session_ = nullptr;
  }
  void SetUp() override { session_->OpenWindow(); }
  void TearDown() override { session_->CloseWindow(); }

  // A fresh folder of the session's user.
  std::string NewFolder(const std::string& name) const {
    const std::string folder = session_->Folder() + "/" + name;
    fs::create_directories(folder);
    session_->GiveToUser(folder);
    return folder;
  }

  static kwintest::KWinSession* session_;
};
kwintest::KWinSession* KWinShot::session_ = nullptr;

TEST_F(KWinShot, EachAreaIsKWinsOwnPictureWithoutShadow) {
  const dbus::TBus bus = session_->Connect();
  const kwin::TScreenShot2 screenShot(bus, 10s);
  // Where KWin has put the window's frame; a title bar makes it taller than the client.
  kwin::TWindowCapture window = screenShot.CaptureActiveWindow(true);
  const kwin::TWindowInfo info = screenShot.WindowInfo(window.windowId);
  ASSERT_EQ(info.frame.Width(), testwindow::DefaultWidth);
  ASSERT_GT(info.frame.Height(), testwindow::DefaultHeight);
  // KWin's window capture comes with shadow margins, which the files must not have.
  ASSERT_GT(window.image.width, static_cast<std::uint32_t>(info.frame.Width()));

  // The frame as the screen shows it, except where the frame itself is not opaque (its
  // rounded corners): there the screen shows KWin's shadow beneath, which a capture never
  // has; those pixels are the frame's own laid over black.
  // KWin animates a new window's arrival and its frame's activation: wait until two
  // pictures of the frame, a moment apart, are the same.
  RGBImage frame = KWinPicture(screenShot, info.frame);
  for (int tries = 0; tries < 20; ++tries) {
    std::this_thread::sleep_for(250ms);
    RGBImage again = KWinPicture(screenShot, info.frame);
    const bool settled = again.pixels == frame.pixels;
    frame = std::move(again);
    if (settled) break;
  }
  window = screenShot.CaptureActiveWindow(true);  // the frame as it is now, settled
  const auto inCapture = kwin::FindFrame(window.image, info.frame.Width(), info.frame.Height());
  ASSERT_TRUE(inCapture.has_value());
  ASSERT_EQ(window.image.format, kwin::RawARGB32);
  int translucent = 0;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const std::uint8_t* p = window.image.pixels.data() + (inCapture->Top + y) * window.image.stride +
                              (inCapture->Left + x) * 4;  // blue, green, red, alpha
      if (p[3] == 0xFF) continue;
      ++translucent;
      std::uint8_t* e = frame.pixels.data() + (static_cast<std::size_t>(y) * frame.width + x) * 3;
      for (int c = 0; c < 3; ++c) e[c] = static_cast<std::uint8_t>((p[2 - c] * p[3] + 127) / 255);
    }
  }
  EXPECT_LT(translucent, 100);  // the corners, not the frame
  const std::pair<const char*, RGBImage> areas[] = {
      {"window", frame},
      {"client", TestWindowPicture()},
      {"desktop", KWinPicture(screenShot, {0, 0, 1024, 768})},
  };
  for (const auto& [area, expected] : areas) {
    for (const char* format : {"png", "bmp"}) {
      SCOPED_TRACE(std::string(area) + " " + format);
      const std::string folder = NewFolder(std::string(area) + "-" + format);
      const Shot shot = RunShot(*session_, SHOT_EXE, std::string("--area ") + area + " --format " + format +
                                                          " --folder " + folder);
      ASSERT_EQ(shot.status, 0) << shot.err;
      EXPECT_EQ(shot.err, "");
      ASSERT_EQ(shot.out, folder + "/1-." + format + "\n");
      EXPECT_EQ(FirstDifference(Decode(folder + "/1-." + format), expected), "");
    }
  }
}

TEST_F(KWinShot, TheWindowTitleNamesTheFileOnTheDesktop) {
  for (const char* area : {"window", "client"}) {
    const Shot shot = RunShot(*session_, SHOT_EXE, std::string("--area ") + area + " --format png");
    ASSERT_EQ(shot.status, 0) << shot.err;
    const std::string file = shot.out.substr(0, shot.out.size() - 1);
    EXPECT_EQ(fs::path(file).filename().string(), std::string(area) == "window" ? "1-テスト窓.png" : "2-テスト窓.png");
    EXPECT_EQ(fs::path(file).parent_path().string(), session_->Home() + "/Desktop");
    EXPECT_TRUE(fs::exists(file));
  }
}

TEST_F(KWinShot, WithNoWindowTheCaptureEndsInTheMessageAndNoFile) {
  session_->CloseWindow();
  const std::string folder = NewFolder("no-window");
  for (const char* area : {"window", "client"}) {
    const Shot shot = RunShot(*session_, SHOT_EXE, std::string("--area ") + area + " --folder " + folder);
    EXPECT_EQ(shot.status, 1);
    EXPECT_EQ(shot.out, "");
    EXPECT_EQ(shot.err, "vantora-shot: " + std::string(kwin::Msg::NoActiveWindow) + "\n");
  }
  EXPECT_TRUE(fs::is_empty(folder));
  // The whole desktop needs no window.
  EXPECT_EQ(RunShot(*session_, SHOT_EXE, "--area desktop --folder " + folder).status, 0);
}

// KWin checks who calls: the executable must be named by an installed desktop file that
// grants the screenshot service. The package's own desktop file, installed and
// registered as a user's would be, lets the installed vantora-shot capture; the same
// program elsewhere is refused with the message.
TEST(KWinAuthorisation, TheInstalledDesktopFileGrantsTheCapture) {
  kwintest::KWinSessionOptions options;
  options.skipPermissionChecks = false;
  options.beforeKWin = [](kwintest::KWinSession& session) {
    int status = 0;
    const std::string log = xtest::Run(std::string(CMAKE_EXE) + " --install " BUILD_DIR " --prefix " +
                                           session.Home() + "/.local 2>&1",
                                       &status);
    ASSERT_EQ(status, 0) << log;
    session.GiveToUser(session.Home());
    std::string errors;
    session.Run("kbuildsycoca5 --noincremental", &status, &errors);
    ASSERT_EQ(status, 0) << errors;
  };
  kwintest::KWinSession session(options);
  const std::string folder = session.Folder() + "/shots";
  fs::create_directories(folder);
  session.GiveToUser(folder);

  const Shot refused = RunShot(session, SHOT_EXE, "--area desktop --folder " + folder);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "vantora-shot: " + std::string(kwin::Msg::NotAuthorized) + "\n");
  EXPECT_TRUE(fs::is_empty(folder));

  const Shot granted = RunShot(session, session.Home() + "/.local/bin/vantora-shot",
                               "--area desktop --format png --folder " + folder);
  ASSERT_EQ(granted.status, 0) << granted.err;
  ASSERT_EQ(granted.out, folder + "/1-.png\n");
  const RGBImage picture = Decode(folder + "/1-.png");
  EXPECT_EQ(picture.width, 1024);
  EXPECT_EQ(picture.height, 768);

  // No window was ever opened in this session: a window capture ends in the message.
  const Shot noWindow = RunShot(session, session.Home() + "/.local/bin/vantora-shot", "--area window --folder " + folder);
  EXPECT_EQ(noWindow.status, 1);
  EXPECT_EQ(noWindow.err, "vantora-shot: " + std::string(kwin::Msg::NoActiveWindow) + "\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

}  // namespace
