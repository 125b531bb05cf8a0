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
#include "tests/kwin/KWinPictures.h"
#include "tests/support/kwin/KWinSession.h"
#include "tests/support/Decoders.h"
#include "tests/support/Process.h"
#include "tests/support/wayland/TestWindowPixels.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::RGBImage;
using namespace kwintest;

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

class KWinShot : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    session_ = kwintest::IfKWinCaptures<kwintest::KWinSession>(&unavailable_, kwintest::KWinSessionOptions{}).release();
  }
  static void TearDownTestSuite() {
    delete session_;
    session_ = nullptr;
  }
  void SetUp() override {
    if (!session_) GTEST_SKIP() << unavailable_;
    session_->OpenWindow();
  }
  void TearDown() override {
    if (session_) session_->CloseWindow();
  }

  // A fresh folder of the session's user.
  std::string NewFolder(const std::string& name) const {
    const std::string folder = session_->Folder() + "/" + name;
    fs::create_directories(folder);
    session_->GiveToUser(folder);
    return folder;
  }

  static kwintest::KWinSession* session_;
  static std::string unavailable_;
};
kwintest::KWinSession* KWinShot::session_ = nullptr;
std::string KWinShot::unavailable_;

TEST_F(KWinShot, EachAreaIsKWinsOwnPictureWithoutShadow) {
  const dbus::TBus bus = session_->Connect();
  const kwin::TScreenShot2 screenShot(bus, 10s);
  // Where KWin has put the window's frame; a title bar makes it taller than the client.
  const kwin::TWindowCapture window = screenShot.CaptureActiveWindow(true);
  const kwin::TKWinWindowInfo info = screenShot.WindowInfo(window.windowId);
  ASSERT_EQ(info.frame.Width(), testwindow::DefaultWidth);
  ASSERT_GT(info.frame.Height(), testwindow::DefaultHeight);
  // KWin's window capture comes with shadow margins, which the files must not have.
  ASSERT_GT(window.image.width, static_cast<std::uint32_t>(info.frame.Width()));
  int translucent = 0;
  const RGBImage frame = SettledFramePicture(screenShot, &translucent);
  ASSERT_EQ(frame.width, info.frame.Width()) << "KWin's window capture shows no frame of the window's size";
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
      EXPECT_EQ(testsupport::FirstDifference(testsupport::DecodeImageFile(folder + "/1-." + format), expected), "");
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
    const std::string log = testsupport::Run(std::string(CMAKE_EXE) + " --install " BUILD_DIR " --prefix " +
                                           session.Home() + "/.local 2>&1",
                                       &status);
    ASSERT_EQ(status, 0) << log;
    session.GiveToUser(session.Home());
    // The service cache of the Plasma installed: KF6's for Plasma 6, KF5's for Plasma 5.
    std::string errors;
    session.Run("if command -v kbuildsycoca6 >/dev/null; then kbuildsycoca6 --noincremental;"
                " else kbuildsycoca5 --noincremental; fi",
                &status, &errors);
    ASSERT_EQ(status, 0) << errors;
  };
  std::string unavailable;
  const auto started = kwintest::IfKWinCaptures<kwintest::KWinSession>(&unavailable, options);
  if (!started) GTEST_SKIP() << unavailable;
  kwintest::KWinSession& session = *started;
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
  const RGBImage picture = testsupport::DecodeImageFile(folder + "/1-.png");
  EXPECT_EQ(picture.width, 1024);
  EXPECT_EQ(picture.height, 768);

  // No window was ever opened in this session: a window capture ends in the message.
  const Shot noWindow = RunShot(session, session.Home() + "/.local/bin/vantora-shot", "--area window --folder " + folder);
  EXPECT_EQ(noWindow.status, 1);
  EXPECT_EQ(noWindow.err, "vantora-shot: " + std::string(kwin::Msg::NoActiveWindow) + "\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

}  // namespace
