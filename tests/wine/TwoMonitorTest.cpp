// The whole desktop on a Wine display with two monitors: Xorg with the dummy driver, whose
// RandR outputs Wine reads as monitors, the second one left of the primary and higher, so
// the virtual screen starts at a negative origin. The capture of "デスクトップ全体" is the
// whole virtual screen, pixel for pixel what the X server shows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "tests/support/x11/ScreenChecks.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"
#include "ui/win32/ControlIds.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Xorg with the dummy driver on a display number nobody holds; ends with the object.
class DummyXorg {
 public:
  explicit DummyXorg(const testsupport::TempDir& work) {
    const std::string config = work.File("xorg.conf");
    std::ofstream(config) << "Section \"Device\"\n  Identifier \"dummy\"\n  Driver \"dummy\"\n  VideoRam 64000\n"
                             "EndSection\n"
                             "Section \"Screen\"\n  Identifier \"screen\"\n  Device \"dummy\"\n  DefaultDepth 24\n"
                             "  SubSection \"Display\"\n    Depth 24\n    Virtual 2048 1024\n  EndSubSection\n"
                             "EndSection\n";
    for (int number = 140 + getpid() % 50; number < 260 && display_.empty(); ++number) {
      if (fs::exists("/tmp/.X" + std::to_string(number) + "-lock") ||
          fs::exists("/tmp/.X11-unix/X" + std::to_string(number)))
        continue;
      const std::string display = ":" + std::to_string(number);
      server_ = std::make_unique<testsupport::Process>(std::vector<std::string>{XORG, display, "-config", config, "-logfile",
                                                                          work.File("xorg.log"), "-noreset",
                                                                          "-nolisten", "tcp"});
      if (testsupport::WaitFor([&] { return Answers(display) || !server_->Running(); }, 30s) && Answers(display))
        display_ = display;
      else
        server_.reset();
    }
  }
  const std::string& Display() const { return display_; }

 private:
  static bool Answers(const std::string& display) {
    int status = -1;
    testsupport::Run("DISPLAY=" + display + " xdpyinfo >/dev/null 2>&1", &status);
    return status == 0;
  }
  std::unique_ptr<testsupport::Process> server_;
  std::string display_;
};

TEST(TwoMonitors, DesktopCaptureIsTheWholeVirtualScreen) {
  if (geteuid() != 0) GTEST_SKIP() << "Xorg with a configuration of its own needs root here";
  testsupport::TempDir work;
  DummyXorg xorg(work);
  ASSERT_FALSE(xorg.Display().empty()) << "Xorg with the dummy driver did not start";

  const std::string home = work.File("home");
  fs::create_directories(home + "/Desktop");
  const std::vector<std::string> env = {"DISPLAY=" + xorg.Display(), "HOME=" + home,
                                        "WINEPREFIX=" + work.File("prefix"), "WINEDEBUG=-all",
                                        "WINEDLLOVERRIDES=mscoree,mshtml=", "LANG=ja_JP.UTF-8",
                                        "LC_ALL=ja_JP.UTF-8"};
  auto shell = [&](const std::string& command, int* status = nullptr) {
    std::string line = "env";
    for (const std::string& variable : env) line += " " + Quote(variable);
    return testsupport::Run(line + " " + command + " 2>/dev/null", status);
  };
  // The primary monitor at 0,0 of the screen's coordinates; the second one 800 px left of
  // it and 100 px higher, which in X's root window is its top-left corner.
  shell("xrandr --addmode DUMMY1 800x600");
  shell("xrandr --output DUMMY1 --mode 800x600 --pos 0x0 --output DUMMY0 --primary --mode 1024x768 --pos 800x100");
  ASSERT_EQ(shell("xrandr --listmonitors | head -n1"), "Monitors: 2\n");

  shell(WINE64 " wineboot -i");
  const std::string probe = WINE " " WINDOWS_BUILD "/tests/win32/vantora-winprobe.exe";
  EXPECT_EQ(shell(probe + " screen"), "-800 -100 1024 768 2\n");

  testsupport::Process program({WINE, WINDOWS_BUILD "/bin/vantora.exe"}, env);
  ASSERT_TRUE(testsupport::WaitFor([&] { return shell(probe + " count") == "1\n"; }, 120s)) << "no window";
  shell(probe + " click " + std::to_string(ui::idRadioAreaItem0 + 2));  // デスクトップ全体, BMP
  std::this_thread::sleep_for(1s);  // the window has settled on the screen
  shell(probe + " hotkey");
  const std::string file = work.File("prefix") + "/drive_c/users/" + testsupport::Run("id -un | tr -d '\\n'") +
                           "/Desktop/1-デスクトップ.bmp";
  const auto image = xtest::WaitDecoded(file, output::ofBMP);
  ASSERT_TRUE(image) << file << " was not written";
  const testsupport::RGBImage screen = xtest::ReadPPM(shell("sh -c 'xwd -root -silent | xwdtopnm'"));
  ASSERT_EQ(screen.width, 1824);
  ASSERT_EQ(screen.height, 868);
  ASSERT_EQ(image->width, screen.width);
  ASSERT_EQ(image->height, screen.height);
  const xtest::Difference d = xtest::Compare(*image, screen, {0, 0, screen.width, screen.height}, 0);
  EXPECT_EQ(d.wrongPixels, 0) << d.firstWrong;

  program.Stop();
  shell(WINESERVER " -k");
}

}  // namespace
