// The program end to end: a private Xvfb (24 and 16 bits, with and without MIT-SHM),
// openbox with no key bindings, a test window with known pixels and title, and the real
// program driven with xdotool. Files are decoded with libpng, giflib, libjpeg and
// netpbm, and compared with an independent capture of the screen (xwd of the root).
// Every wait polls for its condition with a generous limit: CI machines are slow.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include <xcb/xcb.h>

#include "platform/x11/HotkeyGrab.h"
#include "tests/support/x11/ScreenChecks.h"
#include "tests/support/x11/TestPattern.h"
#include "tests/support/x11/XServer.h"
#include "tests/support/Decoders.h"
#include "tests/support/Platform.h"
#include "tests/support/LogText.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"

namespace {

namespace fs = std::filesystem;
using testsupport::RGBImage;
using xtest::Compare;
using xtest::Difference;
using xtest::ReadPPM;
using xtest::Rect;
using xtest::WaitDecoded;
using namespace std::chrono_literals;

const std::string TestTitle = "E2E テスト: Window";
const std::string NameTitle = "E2EテストWindow";  // spaces and the colon filtered out
constexpr int TestWidth = 240, TestHeight = 120, TestLeft = 560, TestTop = 400;


std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}


struct ServerConfig {
  const char* name;
  int depth;
  bool sharedMemory;
  int tolerance;  // per channel between our file and xwd's picture
};
// Test listings show the case by its name.
void PrintTo(const ServerConfig& c, std::ostream* os) { *os << c.name; }

// One desktop: server, window manager, test window, program.
class Desktop {
 public:
  // program: the window program to start; extraEnv: "NAME=value" entries for it;
  // programArgs: its command line (with --start its window is found minimised).
  Desktop(const ServerConfig& config, bool testWindowGrabs, const std::string& program = VANTORA_EXE,
          const std::vector<std::string>& extraEnv = {}, const std::vector<std::string>& programArgs = {})
      : config_(config) {
    server_ = std::make_unique<xtest::XServer>(xtest::XServerOptions{1024, 768, config.depth, config.sharedMemory});
    const std::string display = "DISPLAY=" + server_->Display();
    fs::create_directories(home_.Path() + "/.config");
    fs::create_directories(home_.Path() + "/run");
    chmod((home_.Path() + "/run").c_str(), 0700);
    env_ = {display,
            "HOME=" + home_.Path(),
            "XDG_CONFIG_HOME=" + home_.Path() + "/.config",
            "XDG_RUNTIME_DIR=" + home_.Path() + "/run",
            "QT_QPA_PLATFORM=xcb",
            "QT_SCALE_FACTOR=1",
            "QT_ENABLE_HIGHDPI_SCALING=0",
            "QT_FONT_DPI=96",
            "LANG=C.UTF-8"};
    openbox_ = std::make_unique<testsupport::Process>(std::vector<std::string>{"openbox", "--config-file", OPENBOX_RC},
                                                env_);
    EXPECT_TRUE(testsupport::WaitFor([&] { return X("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos; }))
        << "openbox did not start";

    std::vector<std::string> args = {TESTWIN_EXE, "--title", TestTitle, "--geometry",
                                     std::to_string(TestWidth) + "x" + std::to_string(TestHeight) + "+" +
                                         std::to_string(TestLeft) + "+" + std::to_string(TestTop)};
    if (testWindowGrabs) args.push_back("--grab");
    testWindowLog_ = home_.Path() + "/testwin.log";
    // A map request that reaches openbox while it is still starting can go unanswered:
    // then the window is started again rather than waited for in vain.
    bool managed = false;
    std::string log;
    for (int attempt = 0; attempt < 5 && !managed; ++attempt) {
      testWindowProcess_.reset();
      // The new window's words only: the last one's log would name a window now gone.
      fs::remove(testWindowLog_);
      testWindowProcess_ = std::make_unique<testsupport::Process>(args, env_, testWindowLog_);
      if (!testsupport::WaitFor([&] { return TestWindowSaid("window "); })) {
        ADD_FAILURE() << "the test window did not start";
        break;
      }
      log = testsupport::ReadText(testWindowLog_);
      testWindow_ = std::stoul(log.substr(log.find("window ") + 7));
      managed = testsupport::WaitFor([&] { return Managed(testWindow_); }, 10s);
    }
    EXPECT_TRUE(managed) << "the test window was not managed: " << log
                         << X("xwininfo -id " + std::to_string(testWindow_));

    programLog_ = home_.Path() + "/vantora.log";
    std::vector<std::string> programEnv = env_;
    programEnv.insert(programEnv.end(), extraEnv.begin(), extraEnv.end());
    std::vector<std::string> command{program};
    command.insert(command.end(), programArgs.begin(), programArgs.end());
    program_ = std::make_unique<testsupport::Process>(command, programEnv, programLog_);
    const bool startsMinimised = std::find(programArgs.begin(), programArgs.end(), "--start") != programArgs.end();
    EXPECT_TRUE(testsupport::WaitFor([&] {
      if (!startsMinimised) {
        const std::string ids = X("xdotool search --onlyvisible --name '^Vantora$'");
        if (ids.empty()) return false;
        window_ = std::stoul(ids);
        return Managed(window_);
      }
      // Minimised, the window is not viewable; Qt's other windows of that name are not
      // the window manager's.
      std::istringstream ids(X("xdotool search --name '^Vantora$'"));
      for (unsigned long id; ids >> id;)
        if (Minimised(id)) return window_ = id, true;
      return false;
    })) << "the program's window did not show: " << testsupport::ReadText(programLog_);
  }

  ~Desktop() {
    program_.reset();
    testWindowProcess_.reset();
    openbox_.reset();
  }

  // Runs a command on this display.
  std::string X(const std::string& command, int* status = nullptr) const {
    return testsupport::Run("DISPLAY=" + server_->Display() + " " + command + " 2>/dev/null", status);
  }
  bool TestWindowSaid(const std::string& text) const {
    return testsupport::ReadText(testWindowLog_).find(text) != std::string::npos;
  }
  // Viewable and framed by the window manager.
  bool Managed(unsigned long window) const {
    return X("xwininfo -id " + std::to_string(window)).find("IsViewable") != std::string::npos &&
           X("xprop -id " + std::to_string(window) + " _NET_FRAME_EXTENTS").find(" = ") != std::string::npos;
  }

  // Iconic in ICCCM's sense: the window manager took it off the screen.
  bool Minimised(unsigned long window) const {
    return X("xprop -id " + std::to_string(window) + " WM_STATE").find("Iconic") != std::string::npos;
  }

  unsigned long ActiveWindow() const {
    const std::string id = Trim(X("xdotool getactivewindow"));
    return id.empty() ? 0 : std::stoul(id);
  }
  void Activate(unsigned long window) {
    X("xdotool windowactivate --sync " + std::to_string(window));
    ASSERT_TRUE(testsupport::WaitFor([&] { return ActiveWindow() == window; }, 30s)) << "window " << window << " not active";
  }
  // A key press with no target window: grabs see it as they see a real key.
  void Press(const std::string& keys) { X("xdotool key " + keys); }
  // Brings the test window to the front and presses the keys there. Settle, for a capture
  // compared with the screen: the press waits until the frames and windows are redrawn
  // for the activation.
  enum Wait { NoSettle, Settle };
  void PressOnTestWindow(const std::string& keys, Wait wait = NoSettle) {
    Activate(testWindow_);
    if (wait == Settle) SettledScreen();
    Press(keys);
  }

  // A click at a point of the program's window (client coordinates).
  void Click(int x, int y) {
    Activate(window_);
    X("xdotool mousemove --window " + std::to_string(window_) + " --sync " + std::to_string(x) + " " +
      std::to_string(y) + " click 1");
  }
  void TypeInto(int x, int y, const std::string& text) {
    Click(x, y);
    X("xdotool key ctrl+a");
    X("xdotool type --delay 30 '" + text + "'");
  }
  // The program's controls, at their designed places.
  void ChooseSaveMethod(int item) { Click(40, 40 + 14 + 19 * item + 9); }
  void ChooseArea(int item) { Click(40, 136 + 14 + 15 * item + 7); }
  void ChooseFormat(int item) { Click(40, 208 + 14 + 13 * item + 6); }
  void SetFolder(const std::string& text) { TypeInto(136, 114, text); }
  void SetHotKeyLetter(const std::string& text) { TypeInto(264, 17, text); }
  void ClickStart() { Click(245, 307); }

  // The client area and the frame of a window, independently of the program.
  Rect ClientRect(unsigned long window) const {
    const std::string info = X("xwininfo -id " + std::to_string(window));
    auto field = [&](const std::string& name) {
      const auto at = info.find(name);
      return at == std::string::npos ? 0 : std::stoi(info.substr(at + name.size()));
    };
    return {field("Absolute upper-left X:"), field("Absolute upper-left Y:"), field("Width:"), field("Height:")};
  }
  Rect FrameRect(unsigned long window) const {
    Rect r = ClientRect(window);
    const std::string extents = X("xprop -id " + std::to_string(window) + " _NET_FRAME_EXTENTS");
    int left = 0, right = 0, top = 0, bottom = 0;
    std::sscanf(extents.substr(extents.find('=') + 1).c_str(), "%d, %d, %d, %d", &left, &right, &top, &bottom);
    return {r.left - left, r.top - top, r.width + left + right, r.height + top + bottom};
  }
  // A picture of the whole screen beside the test binary, for looking into a failure.
  void Snapshot(std::string name) const {
    std::replace(name.begin(), name.end(), '/', '-');
    X("xwd -root -silent | xwdtopnm | pnmtopng > " SCREENSHOT_DIR "/failure-" + name + ".png");
  }
  RGBImage Screen() const { return ReadPPM(X("xwd -root -silent | xwdtopnm")); }
  // The screen once everything has been drawn: what a capture taken now must show.
  RGBImage SettledScreen() const { return xtest::SettledScreen([this] { return Screen(); }); }

  std::string DesktopFolder() const { return home_.Path() + "/Desktop/"; }
  std::string Home() const { return home_.Path(); }
  unsigned long TestWindow() const { return testWindow_; }
  unsigned long ProgramWindow() const { return window_; }
  const ServerConfig& Config() const { return config_; }
  const std::string& Display() const { return server_->Display(); }
  std::string ProgramLog() const { return testsupport::ReadText(programLog_); }

  // Visible windows whose title is exactly this text.
  std::vector<unsigned long> WindowsNamed(const std::string& title) const {
    std::vector<unsigned long> found;
    std::istringstream ids(X("xdotool search --onlyvisible --name '" + title + "'"));
    for (std::string id; std::getline(ids, id);)
      if (!id.empty() && Trim(X("xdotool getwindowname " + id)) == title) found.push_back(std::stoul(id));
    return found;
  }

 private:
  ServerConfig config_;
  testsupport::TempDir home_;
  std::vector<std::string> env_;
  std::unique_ptr<xtest::XServer> server_;
  std::unique_ptr<testsupport::Process> openbox_, testWindowProcess_, program_;
  std::string testWindowLog_, programLog_;
  unsigned long testWindow_ = 0, window_ = 0;
};




void ExpectSameAsScreen(const RGBImage& file, const Desktop& desktop, Rect at, int tolerance) {
  ASSERT_EQ(file.width, at.width);
  ASSERT_EQ(file.height, at.height);
  const Difference d = Compare(file, desktop.Screen(), at, tolerance);
  EXPECT_EQ(d.wrongPixels, 0) << d.firstWrong;
}

class EndToEnd : public ::testing::TestWithParam<ServerConfig> {
 protected:
  void TearDown() override {
    if (HasFailure() && desktop_) desktop_->Snapshot(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void Start(bool testWindowGrabs = false) { desktop_ = std::make_unique<Desktop>(GetParam(), testWindowGrabs); }
  // Brings the test window to the front and presses the hotkey there.
  void PressOnTestWindow(const std::string& keys = "ctrl+shift+w") { desktop_->PressOnTestWindow(keys); }
  // The same for a capture compared with the screen.
  void PressOnSettledTestWindow() { desktop_->PressOnTestWindow("ctrl+shift+w", Desktop::Settle); }
  std::unique_ptr<Desktop> desktop_;
};

TEST_P(EndToEnd, WindowWithItsFrameAsBMPOnTheDesktopNumberedPerPress) {
  Start();
  // A fresh account: the desktop folder is made by the first capture that goes there.
  ASSERT_FALSE(fs::exists(desktop_->DesktopFolder()));
  // The window opens with its frame's top-left at 192,114.
  const Rect programFrame = desktop_->FrameRect(desktop_->ProgramWindow());
  EXPECT_EQ(programFrame.left, 192);
  EXPECT_EQ(programFrame.top, 114);
  desktop_->ClickStart();
  PressOnSettledTestWindow();
  const std::string first = desktop_->DesktopFolder() + "1-" + NameTitle + ".bmp";
  auto image = WaitDecoded(first, output::ofBMP);
  ASSERT_TRUE(image) << first << " did not appear; log: " << desktop_->ProgramLog();
  const Rect frame = desktop_->FrameRect(desktop_->TestWindow());
  EXPECT_GT(frame.height, TestHeight);  // the title bar is in it
  ExpectSameAsScreen(*image, *desktop_, frame, GetParam().tolerance);

  desktop_->Press("ctrl+shift+w");
  EXPECT_TRUE(WaitDecoded(desktop_->DesktopFolder() + "2-" + NameTitle + ".bmp", output::ofBMP));
}

TEST_P(EndToEnd, ClientAreaHoldsTheTestWindowsPixels) {
  Start();
  desktop_->ChooseArea(1);
  desktop_->ChooseFormat(0);
  desktop_->ClickStart();
  PressOnTestWindow();
  auto image = WaitDecoded(desktop_->DesktopFolder() + "1-" + NameTitle + ".bmp", output::ofBMP);
  ASSERT_TRUE(image) << desktop_->ProgramLog();
  ASSERT_EQ(image->width, TestWidth);
  ASSERT_EQ(image->height, TestHeight);
  int wrong = 0;
  for (int y = 0; y < TestHeight; ++y)
    for (int x = 0; x < TestWidth; ++x) {
      const xtest::RGB want = xtest::PatternColor(x, y, TestWidth, TestHeight);
      const std::uint8_t* got = image->At(x, y);
      const int tol = GetParam().tolerance + (GetParam().depth == 16 ? 8 : 0);  // 5-6-5 loses low bits
      if (std::abs(got[0] - want.r) > tol || std::abs(got[1] - want.g) > tol || std::abs(got[2] - want.b) > tol) ++wrong;
    }
  EXPECT_EQ(wrong, 0);
  ExpectSameAsScreen(*image, *desktop_, desktop_->ClientRect(desktop_->TestWindow()), GetParam().tolerance);
}

INSTANTIATE_TEST_SUITE_P(Servers, EndToEnd,
                         ::testing::Values(ServerConfig{"Depth24", 24, true, 0},
                                           ServerConfig{"Depth16", 16, true, 2},
                                           ServerConfig{"Depth24NoSharedMemory", 24, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Whether another client could grab the combination now (the server refuses a grab
// that someone else holds). The probe holds the server meanwhile: a registration by the
// program that came while the probe held the combination would be refused because of it.
bool CombinationFree(const std::string& display, std::uint8_t key) {
  xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  bool free = false;
  xcb_grab_server(c);
  {
    x11::HotkeyGrab probe(c, root);
    free = probe.Grab(2 | 4, key);  // Ctrl+Shift
  }
  xcb_ungrab_server(c);
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  xcb_disconnect(c);
  return free;
}

const ServerConfig Plain24{"Depth24", 24, true, 0};

class EndToEnd24 : public ::testing::Test {
 protected:
  void TearDown() override {
    if (HasFailure() && desktop_) desktop_->Snapshot(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void Start(bool testWindowGrabs = false) { desktop_ = std::make_unique<Desktop>(Plain24, testWindowGrabs); }
  void PressOnTestWindow(const std::string& keys = "ctrl+shift+w") { desktop_->PressOnTestWindow(keys); }
  void PressOnSettledTestWindow() { desktop_->PressOnTestWindow("ctrl+shift+w", Desktop::Settle); }
  std::string DesktopFile(int number, const char* extension) const {
    return desktop_->DesktopFolder() + std::to_string(number) + "-" + NameTitle + extension;
  }
  std::unique_ptr<Desktop> desktop_;
};

TEST_F(EndToEnd24, WholeDesktopAsJPEGAndGIFIntoAChosenFolder) {
  Start();
  const std::string folder = desktop_->Home() + "/shots/";
  fs::create_directories(folder);
  desktop_->ChooseSaveMethod(1);
  desktop_->SetFolder(folder);
  desktop_->ChooseArea(2);
  desktop_->ChooseFormat(3);
  desktop_->ClickStart();
  PressOnSettledTestWindow();
  auto image = WaitDecoded(folder + "1-.jpg", output::ofJPEG);
  ASSERT_TRUE(image) << desktop_->ProgramLog();
  ASSERT_EQ(image->width, 1024);  // the root: every monitor
  ASSERT_EQ(image->height, 768);
  const Difference d = Compare(*image, desktop_->Screen(), {0, 0, 1024, 768}, 255);
  EXPECT_LT(d.meanError, 2.0);  // quality 90 of a mostly flat picture
  // The test window's middle block, well inside: JPEG keeps flat areas close.
  const Rect client = desktop_->ClientRect(desktop_->TestWindow());
  const std::uint8_t* got = image->At(client.left + 15, client.top + 15);
  const xtest::RGB want = xtest::PatternColor(15, 15, TestWidth, TestHeight);
  EXPECT_NEAR(got[0], want.r, 12);
  EXPECT_NEAR(got[1], want.g, 12);
  EXPECT_NEAR(got[2], want.b, 12);
  EXPECT_FALSE(fs::exists(desktop_->DesktopFolder()));  // nothing went there, nothing made it

  // The same screen as GIF: each channel v becomes the cube level 51 * ((v + 3) / 51) of the
  // fixed 216-colour palette, so xwd's picture, quantised so, must match exactly.
  desktop_->ChooseFormat(2);
  desktop_->ClickStart();
  PressOnSettledTestWindow();
  auto gif = WaitDecoded(folder + "1-.gif", output::ofGIF);
  ASSERT_TRUE(gif) << desktop_->ProgramLog();
  ASSERT_EQ(gif->width, 1024);
  ASSERT_EQ(gif->height, 768);
  RGBImage quantised = desktop_->Screen();
  for (auto& v : quantised.pixels) v = static_cast<std::uint8_t>(51 * ((v + 3) / 51));
  const Difference g = Compare(*gif, quantised, {0, 0, 1024, 768}, 0);
  EXPECT_EQ(g.wrongPixels, 0) << g.firstWrong;
}

TEST_F(EndToEnd24, EveryFormatHoldsTheClientArea) {
  Start();
  desktop_->ChooseArea(1);
  struct Case {
    int item;
    output::OutputFormat format;
    const char* extension;
    int patternTolerance;  // against the test window's known colours
  };
  // The pattern's colours are levels of 51: BMP, PNG and the 216-colour GIF keep them exactly.
  for (const Case& c : {Case{0, output::ofBMP, ".bmp", 0}, Case{1, output::ofPNG, ".png", 0},
                        Case{2, output::ofGIF, ".gif", 0}, Case{3, output::ofJPEG, ".jpg", 40}}) {
    SCOPED_TRACE(c.extension);
    desktop_->ChooseFormat(c.item);
    desktop_->ClickStart();
    PressOnTestWindow();
    auto image = WaitDecoded(DesktopFile(1, c.extension), c.format);
    ASSERT_TRUE(image) << desktop_->ProgramLog();
    ASSERT_EQ(image->width, TestWidth);
    ASSERT_EQ(image->height, TestHeight);
    double totalError = 0;
    int wrong = 0;
    for (int y = 0; y < TestHeight; ++y)
      for (int x = 0; x < TestWidth; ++x) {
        const xtest::RGB want = xtest::PatternColor(x, y, TestWidth, TestHeight);
        const std::uint8_t* got = image->At(x, y);
        const int e[] = {std::abs(got[0] - want.r), std::abs(got[1] - want.g), std::abs(got[2] - want.b)};
        totalError += e[0] + e[1] + e[2];
        if (std::max({e[0], e[1], e[2]}) > c.patternTolerance) ++wrong;
      }
    if (c.format == output::ofJPEG) {
      EXPECT_LT(totalError / (3.0 * TestWidth * TestHeight), 3.0);  // block edges blur a little
    } else {
      EXPECT_EQ(wrong, 0);
    }
  }
}

TEST_F(EndToEnd24, OwnWindowActiveCapturesItselfUnderItsCaption) {
  Start();
  desktop_->SetHotKeyLetter("w");  // registers Ctrl+Shift+W; the window stays up and active
  ASSERT_TRUE(testsupport::WaitFor([&] { return !CombinationFree(desktop_->Display(), 'W'); }, 30s));
  desktop_->Activate(desktop_->ProgramWindow());
  desktop_->Press("ctrl+shift+w");
  auto image = WaitDecoded(desktop_->DesktopFolder() + "1-Vantora.bmp", output::ofBMP);
  ASSERT_TRUE(image) << desktop_->ProgramLog();
  const Rect frame = desktop_->FrameRect(desktop_->ProgramWindow());
  EXPECT_EQ(image->width, frame.width);
  EXPECT_EQ(image->height, frame.height);
  const Rect client = desktop_->ClientRect(desktop_->ProgramWindow());
  EXPECT_EQ(client.width, 296);  // the designed client area, inside the manager's frame
  EXPECT_EQ(client.height, 324);
  EXPECT_GT(frame.height, client.height);
}

TEST_F(EndToEnd24, HotkeyChangedThroughTheLetterField) {
  Start();
  ASSERT_TRUE(CombinationFree(desktop_->Display(), 'W'));  // nothing registered before a change
  desktop_->SetHotKeyLetter("q");  // registers Ctrl+Shift+Q at once, without Start
  ASSERT_TRUE(testsupport::WaitFor([&] { return !CombinationFree(desktop_->Display(), 'Q'); }, 30s))
      << "Ctrl+Shift+Q was not grabbed";
  EXPECT_TRUE(CombinationFree(desktop_->Display(), 'W'));  // the old combination stays free
  PressOnTestWindow("ctrl+shift+q");
  EXPECT_TRUE(WaitDecoded(DesktopFile(1, ".bmp"), output::ofBMP)) << desktop_->ProgramLog();
}

// The combination held for 2 s, with the server's auto-repeat on, is one press: one file.
TEST_F(EndToEnd24, HeldHotkeyGivesOneFile) {
  Start();
  ASSERT_NE(desktop_->X("xset q").find("auto repeat:  on"), std::string::npos) << "the server repeats no key";
  desktop_->ClickStart();
  ASSERT_TRUE(testsupport::WaitFor([&] { return !CombinationFree(desktop_->Display(), 'W'); }, 30s));
  desktop_->Activate(desktop_->TestWindow());
  desktop_->X("xdotool keydown ctrl+shift+w sleep 2 keyup w keyup shift keyup ctrl");
  EXPECT_TRUE(WaitDecoded(DesktopFile(1, ".bmp"), output::ofBMP)) << desktop_->ProgramLog();
  std::this_thread::sleep_for(2s);  // time for the files of repeats, were there any
  EXPECT_EQ(testsupport::FileNames(desktop_->DesktopFolder()), std::vector<std::string>{"1-" + NameTitle + ".bmp"});
  // Released, the combination works again.
  desktop_->Press("ctrl+shift+w");
  EXPECT_TRUE(WaitDecoded(DesktopFile(2, ".bmp"), output::ofBMP));
}

TEST_F(EndToEnd24, RefusedGrabIsSilentAndAnotherCombinationWorks) {
  Start(/*testWindowGrabs=*/true);
  ASSERT_TRUE(testsupport::WaitFor([&] { return desktop_->TestWindowSaid("grabbed"); }));
  desktop_->ClickStart();  // Ctrl+Shift+W is taken: the registration is refused, silently
  PressOnTestWindow();
  ASSERT_TRUE(testsupport::WaitFor([&] { return desktop_->TestWindowSaid("pressed"); }))
      << "the press did not reach the client that holds the combination";
  EXPECT_TRUE(desktop_->WindowsNamed("vantora").empty()) << "an error box appeared";

  desktop_->SetHotKeyLetter("q");
  PressOnTestWindow("ctrl+shift+q");
  EXPECT_TRUE(WaitDecoded(DesktopFile(1, ".bmp"), output::ofBMP)) << desktop_->ProgramLog();
  // The refused press left nothing: the first file is number 1.
  EXPECT_FALSE(fs::exists(DesktopFile(2, ".bmp")));
}

TEST_F(EndToEnd24, MissingFolderShowsTheErrorBoxAndTheNextPressWorks) {
  Start();
  desktop_->ChooseSaveMethod(1);
  desktop_->SetFolder("/nonexistent-vantora-folder/");
  desktop_->ClickStart();
  PressOnTestWindow();
  std::vector<unsigned long> boxes;
  ASSERT_TRUE(testsupport::WaitFor([&] { return !(boxes = desktop_->WindowsNamed("vantora")).empty(); }))
      << "no error box; log: " << desktop_->ProgramLog();
  desktop_->Activate(boxes.front());
  desktop_->Press("Return");
  ASSERT_TRUE(testsupport::WaitFor([&] { return desktop_->WindowsNamed("vantora").empty(); })) << "the box stayed open";

  const std::string folder = desktop_->Home() + "/shots/";
  fs::create_directories(folder);
  desktop_->SetFolder(folder);
  PressOnTestWindow();  // still registered: the program carried on
  EXPECT_TRUE(WaitDecoded(folder + "1-.bmp", output::ofBMP)) << desktop_->ProgramLog();
}

// The hotkey field's background on the screen (right of the letter), as xwd sees it.
xtest::RGB HotkeyFieldPixel(const Desktop& desktop) {
  const Rect client = desktop.ClientRect(desktop.ProgramWindow());
  const RGBImage screen = desktop.Screen();
  const std::uint8_t* p = screen.At(client.left + 248 + 25, client.top + 7 + 10);
  return {p[0], p[1], p[2]};
}

TEST_F(EndToEnd24, RefusedHotkeyTurnsTheFieldRedUntilAFreeCombinationIsTaken) {
  Start(/*testWindowGrabs=*/true);  // another program holds Ctrl+Shift+W
  ASSERT_TRUE(testsupport::WaitFor([&] { return desktop_->TestWindowSaid("grabbed"); }));
  desktop_->SetHotKeyLetter("w");  // refused: the field shows it
  ASSERT_TRUE(testsupport::WaitFor([&] {
    const xtest::RGB p = HotkeyFieldPixel(*desktop_);
    return p.r > 230 && p.g < 200 && p.b < 200;
  }, 30s)) << "the field did not turn red";
  EXPECT_TRUE(desktop_->WindowsNamed("vantora").empty()) << "a box appeared";

  desktop_->SetHotKeyLetter("q");  // free: the mark goes
  ASSERT_TRUE(testsupport::WaitFor([&] { return !CombinationFree(desktop_->Display(), 'Q'); }, 30s));
  EXPECT_TRUE(testsupport::WaitFor([&] {
    const xtest::RGB p = HotkeyFieldPixel(*desktop_);
    return p.r > 230 && p.g > 230 && p.b > 230;
  }, 30s)) << "the field stayed marked";
}

// "?" of an installed program opens the ReadMe from the installed data folder; an opener
// standing in for the desktop's records what it was asked to open.
// The program in a Japanese and in an English session: the desktop's name in its file
// names, and the README's picture of the window as a user sees it, with a home folder in
// the folder field.
struct SessionLanguage {
  const char* name;
  const char* locale;
  const char* desktopName;
  const char* picture;
};

void PrintTo(const SessionLanguage& language, std::ostream* out) { *out << language.name; }

class EndToEndLanguage : public ::testing::TestWithParam<SessionLanguage> {};

TEST_P(EndToEndLanguage, DesktopCaptureIsNamedInTheSessionsLanguage) {
  const SessionLanguage& language = GetParam();
  Desktop desktop(Plain24, false, VANTORA_EXE, {std::string("LC_ALL=") + language.locale});
  const char* user = std::getenv("USER");
  desktop.SetFolder("/home/" + std::string(user != nullptr && *user != '\0' ? user : "user") + "/Desktop/");
  desktop.Activate(desktop.ProgramWindow());
  const Rect r = desktop.FrameRect(desktop.ProgramWindow());
  desktop.X("xwd -root -silent | xwdtopnm | pnmcut -left " + std::to_string(r.left) + " -top " +
            std::to_string(r.top) + " -width " + std::to_string(r.width) + " -height " + std::to_string(r.height) +
            " | pnmtopng > " SCREENSHOT_DIR "/" + language.picture);

  desktop.ChooseArea(2);
  desktop.ClickStart();
  desktop.Activate(desktop.TestWindow());
  desktop.Press("ctrl+shift+w");
  const std::string name = desktop.DesktopFolder() + "1-" + language.desktopName + ".bmp";
  EXPECT_TRUE(WaitDecoded(name, output::ofBMP)) << name << " did not appear; log: " << desktop.ProgramLog();
}

INSTANTIATE_TEST_SUITE_P(Sessions, EndToEndLanguage,
                         ::testing::Values(SessionLanguage{"Japanese", "ja_JP.UTF-8", "デスクトップ", "vantora-window.png"},
                                           SessionLanguage{"English", "en_US.UTF-8", "Desktop", "vantora-window-en.png"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InstalledLayout, HelpOpensTheInstalledReadMe) {
  testsupport::TempDir root;
  int status = 0;
  const std::string log = testsupport::Run(std::string(CMAKE_EXE) + " --install " BUILD_DIR " --prefix " + root.Path() +
                                         "/usr 2>&1",
                                     &status);
  ASSERT_EQ(status, 0) << log;
  ASSERT_FALSE(fs::exists(root.Path() + "/usr/bin/ReadMe.txt"));
  const std::string opened = root.Path() + "/opened.txt";
  fs::create_directories(root.Path() + "/opener");
  std::ofstream(root.Path() + "/opener/xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" << opened << "'\n";
  fs::permissions(root.Path() + "/opener/xdg-open", fs::perms::owner_all);

  Desktop desktop(Plain24, false, root.Path() + "/usr/bin/vantora",
                  {"PATH=" + root.Path() + "/opener:" + std::getenv("PATH")});
  desktop.Click(20, 307);  // "?"
  ASSERT_TRUE(testsupport::WaitFor([&] { return fs::exists(opened); }, 30s)) << desktop.ProgramLog();
  EXPECT_NE(testsupport::ReadText(opened).find(root.Path() + "/usr/share/vantora/ReadMe.txt"), std::string::npos)
      << testsupport::ReadText(opened);
}

// Started with its settings, the window registers the given combination at once and
// waits minimised; each press saves into the given folder in the given format.
TEST_F(EndToEnd24, StartedAsToldItWaitsMinimisedWithItsHotkey) {
  testsupport::TempDir shots;
  desktop_ = std::make_unique<Desktop>(
      Plain24, false, VANTORA_EXE, std::vector<std::string>{},
      std::vector<std::string>{"--hotkey", "Ctrl+Alt+P", "-a", "desktop", "-f", "png", "--folder", shots.Path(), "--start"});
  ASSERT_TRUE(desktop_->Minimised(desktop_->ProgramWindow())) << desktop_->ProgramLog();
  PressOnTestWindow("ctrl+shift+w");  // the default combination was not registered
  PressOnTestWindow("ctrl+alt+p");
  auto image = WaitDecoded(shots.Path() + "/1-.png", output::ofPNG);
  ASSERT_TRUE(image) << desktop_->ProgramLog();
  EXPECT_EQ(image->width, 1024);
  EXPECT_EQ(image->height, 768);
  EXPECT_EQ(testsupport::FileNames(shots.Path()), std::vector<std::string>{"1-.png"});
}

// --help, --version and a usage error need no display and open no window.
TEST(CommandLines, HelpVersionAndUsageErrorsWithoutADisplay) {
  struct Case {
    std::string command;
    int status;
    std::string outStart;
    int errLines;
  };
  const Case cases[] = {
      {VANTORA_EXE " --help", 0, "usage: vantora [--hotkey COMBINATION]", 0},
      {VANTORA_EXE " -V", 0, "vantora ", 0},
      {VANTORA_EXE " --hotkey Ctrl+", 2, "", 1},
      {VANTORA_EXE " --bogus", 2, "", 1},
      {SHOT_EXE " -h", 0, "usage: vantora-shot [-a AREA]", 0},
      {SHOT_EXE " --version", 0, "vantora-shot ", 0},
      {SHOT_EXE " -o", 2, "", 1},
  };
  testsupport::TempDir errors;
  for (const Case& c : cases) {
    int status = -1;
    const std::string err = errors.Path() + "/err";
    const std::string out =
        testsupport::Run("env -u DISPLAY -u WAYLAND_DISPLAY LANG=C.UTF-8 LANGUAGE=en " + c.command + " 2>" + err, &status);
    const std::string said = testsupport::ReadText(err);
    EXPECT_EQ(status, c.status) << c.command << ": " << said;
    EXPECT_EQ(out.rfind(c.outStart, 0), 0u) << c.command << ": " << out;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), c.errLines) << c.command << ": " << said;
  }
}

// vantora-shot on the same desktop: one capture per run, the window program's road.
class Shot : public EndToEnd24 {
 protected:
  struct Result {
    int status = -1;
    std::string out, err;
  };
  Result Run(const std::string& args) const {
    const std::string errors = desktop_->Home() + "/shot-stderr";
    Result r;
    r.out = testsupport::Run("DISPLAY=" + desktop_->Display() + " HOME=" + desktop_->Home() +
                           " XDG_CONFIG_HOME=" + desktop_->Home() + "/.config " SHOT_EXE " " + args + " 2>" + errors,
                       &r.status);
    r.err = testsupport::ReadText(errors);
    return r;
  }
};

TEST_F(Shot, EachAreaInEachFormatIsWhatTheScreenShows) {
  Start();
  desktop_->Activate(desktop_->TestWindow());
  const RGBImage screen = desktop_->SettledScreen();
  const std::string folder = desktop_->Home() + "/shots";
  fs::create_directories(folder);
  const std::pair<const char*, Rect> areas[] = {{"window", desktop_->FrameRect(desktop_->TestWindow())},
                                                 {"client", desktop_->ClientRect(desktop_->TestWindow())},
                                                 {"desktop", {0, 0, 1024, 768}}};
  const std::pair<const char*, output::OutputFormat> formats[] = {
      {"bmp", output::ofBMP}, {"png", output::ofPNG}, {"gif", output::ofGIF}, {"jpg", output::ofJPEG}};
  for (const auto& [area, rect] : areas) {
    const std::string sub = folder + "/" + area;
    fs::create_directories(sub);
    for (const auto& [ext, format] : formats) {
      SCOPED_TRACE(std::string(area) + " " + ext);
      const Result r = Run(std::string("--area ") + area + " --format " + ext + " --folder " + sub);
      ASSERT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.out, sub + "/1-." + ext + "\n");
      EXPECT_EQ(r.err, "");
      auto image = WaitDecoded(sub + "/1-." + ext, format);
      ASSERT_TRUE(image);
      ASSERT_EQ(image->width, rect.width);
      ASSERT_EQ(image->height, rect.height);
      if (format == output::ofJPEG) {
        EXPECT_LT(Compare(*image, screen, rect, 255).meanError, 6.0);  // sharp title text costs JPEG a little
      } else if (format == output::ofGIF) {  // each channel on the 216-colour cube
        RGBImage quantised = screen;
        for (auto& v : quantised.pixels) v = static_cast<std::uint8_t>(51 * ((v + 3) / 51));
        const Difference d = Compare(*image, quantised, rect, 0);
        EXPECT_EQ(d.wrongPixels, 0) << d.firstWrong;
      } else {
        const Difference d = Compare(*image, screen, rect, 0);
        EXPECT_EQ(d.wrongPixels, 0) << d.firstWrong;
      }
    }
  }
}

TEST_F(Shot, DefaultsNumberingAndAMissingFolder) {
  Start();
  desktop_->Activate(desktop_->TestWindow());
  desktop_->SettledScreen();  // the frame drawn as active, before the capture
  // The window's defaults: the active window with its frame, BMP, on the desktop, titled.
  Result r = Run("");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, DesktopFile(1, ".bmp") + "\n");
  auto image = WaitDecoded(DesktopFile(1, ".bmp"), output::ofBMP);
  ASSERT_TRUE(image);
  ExpectSameAsScreen(*image, *desktop_, desktop_->FrameRect(desktop_->TestWindow()), 0);

  // Numbering goes on from the files there: 1 and 3 taken gives 2, then 4.
  const std::string folder = desktop_->Home() + "/numbered";
  fs::create_directories(folder);
  std::ofstream(folder + "/1-.png") << "mine";
  std::ofstream(folder + "/3-.png") << "mine";
  EXPECT_EQ(Run("--format png --folder " + folder).out, folder + "/2-.png\n");
  EXPECT_EQ(Run("--format=png --folder=" + folder + "/").out, folder + "/4-.png\n");
  EXPECT_EQ(testsupport::ReadText(folder + "/3-.png"), "mine");

  // A folder that does not exist: one line on stderr, status 1, no file anywhere.
  const std::string missing = desktop_->Home() + "/no-such-folder";
  r = Run("--folder " + missing);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_EQ(r.err.rfind("vantora-shot: ", 0), 0u) << r.err;
  EXPECT_NE(r.err.find(missing + "/1-.bmp"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(missing));
  EXPECT_FALSE(fs::exists(DesktopFile(2, ".bmp")));

  r = Run("--area screen");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

// The picture on standard output, piped into netpbm's PNG decoder: the whole screen.
TEST_F(Shot, StandardOutputPipesThePictureIntoADecoder) {
  Start();
  const RGBImage screen = desktop_->SettledScreen();
  const std::string ppm = desktop_->Home() + "/piped.ppm";
  int status = -1;
  testsupport::Run("bash -o pipefail -c 'DISPLAY=" + desktop_->Display() + " HOME=" + desktop_->Home() +
                       " " SHOT_EXE " -a desktop -f png -o - | pngtopnm > " + ppm + "'",
                   &status);
  ASSERT_EQ(status, 0);
  const std::string bytes = testsupport::ReadText(ppm);
  const std::string header = "P6\n1024 768\n255\n";
  ASSERT_EQ(bytes.substr(0, header.size()), header);
  ASSERT_EQ(bytes.size(), header.size() + 1024 * 768 * 3);
  RGBImage piped = screen;
  piped.pixels.assign(bytes.begin() + static_cast<std::ptrdiff_t>(header.size()), bytes.end());
  const Difference d = Compare(piped, screen, {0, 0, 1024, 768}, 0);
  EXPECT_EQ(d.wrongPixels, 0) << d.firstWrong;
  EXPECT_FALSE(fs::exists(desktop_->DesktopFolder())) << "nothing on the desktop";
}

}  // namespace
