// The Windows program under Wine on a private Xvfb with openbox: its window read through
// Win32 by a probe of ours, captures of a Win32 test window with known pixels and title
// triggered with xdotool, files decoded by libpng, giflib, libjpeg and netpbm and compared
// with xwd's picture of the screen. Wine runs in the Japanese locale (ANSI code page 932),
// the system the program's window is written for, from a prefix kept in the build tree.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "tests/support/x11/ScreenChecks.h"
#include "tests/support/x11/TestPattern.h"
#include "tests/support/x11/XServer.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"
#include "text/Catalogue.h"
#include "ui/design/MainWindowDesign.h"
#include "ui/win32/ControlIds.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::RGBImage;
using xtest::Rect;

// The test window: a Japanese title with a trail byte 0x5C in Shift-JIS (表 is 95 5C), a
// space and a colon that the filter drops.
const std::string TestTitle = "Wine テスト: 表示 Window";
const std::string NameTitle = "Wineテスト表示Window";
constexpr int TestLeft = 560, TestTop = 400, TestWidth = 240, TestHeight = 120;
// The desktop's name in file names, from Shift-JIS back to the file system's UTF-8.
const std::string DesktopName = "デスクトップ";

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string Trim(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

using WindowInfo = std::multimap<std::string, std::string>;

// The probe's "control" lines.
std::vector<std::string> Controls(const WindowInfo& info) {
  std::vector<std::string> controls;
  for (auto [it, end] = info.equal_range("control"); it != end; ++it) controls.push_back(it->second);
  return controls;
}

// The first value of a probe line, "(none)" when there is no such line.
std::string Field(const WindowInfo& info, const std::string& key) {
  const auto found = info.find(key);
  return found == info.end() ? std::string("(none)") : found->second;
}

// A Linux path as Wine's Z: drive shows it.
std::string WindowsPath(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return "Z:" + path;
}

// The user whose folders the prefix holds.
std::string UserName() {
  const char* user = std::getenv("USER");
  return user != nullptr && *user != '\0' ? user : Trim(testsupport::Run("id -un"));
}

// The probe's class name of a control of the design.
std::string ClassOf(ui::design::TControlKind kind) {
  using enum ui::design::TControlKind;
  switch (kind) {
    case Panel:
    case Label: return "Static";
    case Edit: return "Edit";
    default: return "Button";
  }
}

int IdOf(std::string_view name) {
  for (const ui::TControlIds& ids : ui::ControlIdTable)
    if (ids.name == name) return ids.id;
  return -1;
}

// Every control as the probe shows it at 96 dpi, from the window's design in the current
// language: id, class, parent's id, left, top, width, height (in the parent), checked, text.
// Radio items are buttons of the window beside their group box.
std::vector<std::string> DesignedControls() {
  namespace design = ui::design;
  std::vector<std::string> lines;
  auto line = [&](int id, const std::string& kind, int parent, design::TRect r, bool checked, const std::string& text) {
    std::string l = std::to_string(id) + " " + kind + " " + std::to_string(parent) + " " + std::to_string(r.left) + " " +
                    std::to_string(r.top) + " " + std::to_string(r.width) + " " + std::to_string(r.height) + " " +
                    (checked ? "1" : "0");
    if (!text.empty()) l += " " + text;
    lines.push_back(l);
  };
  for (const design::TControlDesign* d : design::TabOrder()) {
    const int id = IdOf(d->name);
    const int parent = d->parent.empty() ? 0 : IdOf(d->parent);
    // The folder field holds the prefix's desktop folder, as FormCreate filled it.
    const std::string text =
        d->name == "edtDir" ? "C:\\users\\" + UserName() + "\\Desktop\\" : d->text.Resolve();
    line(id, ClassOf(d->kind), parent, d->geometry, d->checked, text);
    if (d->kind != design::TControlKind::RadioGroup) continue;
    const std::vector<std::string> items = design::RadioItems(d->name);
    const int count = static_cast<int>(items.size());
    for (int i = 0; i < count; ++i) {
      design::TRect r = design::RadioItemRect(d->geometry.width, d->geometry.height, i, count);
      r.left += d->geometry.left;
      r.top += d->geometry.top;
      int firstItem = 0;
      for (const ui::TControlIds& ids : ui::ControlIdTable)
        if (ids.name == d->name) firstItem = ids.firstItemId;
      line(firstItem + i, "Button", 0, r, i == 0, items[static_cast<std::size_t>(i)]);
    }
  }
  return lines;
}

// The same at another DPI: every geometry field scaled as the window scales its design.
std::vector<std::string> ScaledControls(int dpi) {
  std::vector<std::string> scaled;
  for (const std::string& line : DesignedControls()) {
    std::istringstream in(line);
    std::string id, kind, parent;
    int g[4];
    in >> id >> kind >> parent >> g[0] >> g[1] >> g[2] >> g[3];
    std::string rest;
    std::getline(in, rest);
    std::string out = id + " " + kind + " " + parent;
    for (int v : g) out += " " + std::to_string((v * dpi + 48) / 96);
    scaled.push_back(out + rest);
  }
  return scaled;
}

// A one-line text control (the label, a radio item) grows about its designed line to the
// height of its font's line where that is taller (a message font may be taller than the
// design's 12 or 13 pixels). Each grown control is checked to cover its designed
// rectangle, grown evenly (within a pixel) above and below, with the design's left and
// width; then its line is given the designed top and height, for the comparison of every
// other field with the design.
std::vector<std::string> WithGrownLinesChecked(std::vector<std::string> shown, const std::vector<std::string>& designed) {
  if (shown.size() != designed.size()) return shown;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    auto fields = [](const std::string& line) {
      std::istringstream in(line);
      std::vector<std::string> f(7);
      for (std::string& field : f) in >> field;
      std::string rest;
      std::getline(in, rest);
      f.push_back(rest);
      return f;
    };
    std::vector<std::string> s = fields(shown[i]), d = fields(designed[i]);
    if (s[0] != d[0] || s[6] == d[6] || (s[1] != "Static" && s[1] != "Button")) continue;
    const int top = std::stoi(d[4]), height = std::stoi(d[6]), shownTop = std::stoi(s[4]), shownHeight = std::stoi(s[6]);
    EXPECT_LE(shownTop, top) << shown[i];
    EXPECT_GE(shownTop + shownHeight, top + height) << shown[i];
    EXPECT_LE(std::abs((top - shownTop) - (shownTop + shownHeight - top - height)), 1) << shown[i];
    s[4] = d[4];
    s[6] = d[6];
    shown[i] = s[0] + " " + s[1] + " " + s[2] + " " + s[3] + " " + s[4] + " " + s[5] + " " + s[6] + s[7];
  }
  return shown;
}

// One Wine desktop for the whole suite: Wine's start-up is slow.
class WineDesktop {
 public:
  // locale: the system's language and code page as Wine takes them from the locale.
  // Each locale has a prefix of its own, made in that locale as a system of that language
  // is installed (its message font, its folders).
  explicit WineDesktop(int depth = 24, const std::string& locale = "ja_JP.UTF-8")
      : prefix_(locale == "ja_JP.UTF-8" ? fs::path(WINE_PREFIX) : fs::path(WINE_PREFIX "-" + locale)) {
    server_ = std::make_unique<xtest::XServer>(xtest::XServerOptions{1024, 768, depth, true});
    env_ = {"DISPLAY=" + server_->Display(), "HOME=" + home_.Path(), "WINEPREFIX=" + prefix_.string(),
            "WINEDEBUG=-all", "LANG=" + locale, "LC_ALL=" + locale};
    // A server left from an earlier run (or the suite's other desktop) talks to another
    // display: it is ended, and gone, before this desktop's programs start.
    Shell(WINESERVER " -k");
    Shell(WINESERVER " -w");
    PreparePrefix();
    openbox_ = std::make_unique<testsupport::Process>(std::vector<std::string>{"openbox", "--config-file", OPENBOX_RC},
                                                env_);
    EXPECT_TRUE(testsupport::WaitFor([&] { return Shell("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos; }))
        << "openbox did not start";
    testWindow_ = Start({WINDOWS_BUILD "/tests/win32/vantora-wintestwin.exe", TestTitle, std::to_string(TestLeft),
                         std::to_string(TestTop), std::to_string(TestWidth), std::to_string(TestHeight)});
    EXPECT_TRUE(testsupport::WaitFor([&] { return !Shell("xdotool search --name " + Quote(TestTitle)).empty(); }))
        << "the test window did not show";
    program_ = StartProgram();
    EXPECT_TRUE(testsupport::WaitFor([&] { return Probe("count") == "1" && ProgramShown(); }))
        << "the program's window did not show";
  }

  ~WineDesktop() {
    program_.reset();
    testWindow_.reset();
    Shell(WINESERVER " -k");
    Shell(WINESERVER " -w");
    openbox_.reset();
  }

  // A command on this display, in Wine's environment.
  std::string Shell(const std::string& command, int* status = nullptr) const {
    std::string line = "env";
    for (const std::string& variable : env_) line += " " + Quote(variable);
    return testsupport::Run(line + " " + command + " 2>/dev/null", status);
  }
  std::unique_ptr<testsupport::Process> Start(std::vector<std::string> argv, const std::string& stdoutPath = "/dev/null") const {
    argv.insert(argv.begin(), WINE);
    return std::make_unique<testsupport::Process>(argv, env_, stdoutPath);
  }
  std::unique_ptr<testsupport::Process> StartProgram() const { return Start({WINDOWS_BUILD "/bin/vantora.exe"}); }

  // The probe's answer, trimmed.
  std::string Probe(const std::string& arguments, int* status = nullptr) const {
    return Trim(Shell(WINE " " WINDOWS_BUILD "/tests/win32/vantora-winprobe.exe " + arguments, status));
  }
  void Click(int id) const { Probe("click " + std::to_string(id)); }
  void SetText(int id, const std::string& text) const { Probe("settext " + std::to_string(id) + " " + Quote(text)); }

  // The DPI of programs started from now on (0: the system's default).
  void SetDpi(int dpi) const {
    const std::string key = Quote("HKCU\\Control Panel\\Desktop");
    if (dpi == 0)
      Shell(WINE " reg delete " + key + " /v LogPixels /f");
    else
      Shell(WINE " reg add " + key + " /v LogPixels /t REG_DWORD /d " + std::to_string(dpi) + " /f");
  }

  bool ProgramMinimised() const { return Field(Info(), "iconic") == "1"; }
  // A window of the program shown and not minimised (the newest, with a second instance).
  bool ProgramShown() const {
    const WindowInfo info = Info();
    return Field(info, "visible") == "1" && Field(info, "iconic") == "0";
  }

  // The probe's "name value..." lines.
  WindowInfo Info() const {
    WindowInfo info;
    std::istringstream lines(Probe("window"));
    for (std::string line; std::getline(lines, line);) {
      const std::size_t space = line.find(' ');
      info.emplace(line.substr(0, space), space == std::string::npos ? "" : Trim(line.substr(space + 1)));
    }
    return info;
  }

  // Activates the test window and presses the hotkey as the keyboard would. Settle, for a
  // capture compared with the screen: the press waits until the frames and windows are
  // redrawn for the activation.
  enum Wait { NoSettle, Settle };
  void PressHotkeyOverTestWindow(Wait wait = NoSettle, const std::string& title = TestTitle) const {
    Shell("xdotool search --name " + Quote(title) + " windowactivate --sync");
    if (wait == Settle) SettledScreen();
    Shell("xdotool key ctrl+shift+w");
  }
  // Another test window (its arguments after the program's), shown before it returns.
  std::unique_ptr<testsupport::Process> StartTestWindow(const std::string& title, std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), {WINDOWS_BUILD "/tests/win32/vantora-wintestwin.exe", title});
    auto window = Start(arguments);
    EXPECT_TRUE(testsupport::WaitFor([&] { return !Shell("xdotool search --name " + Quote(title)).empty(); }))
        << "the test window " << title << " did not show";
    return window;
  }

  // The test window's frame and client area as Wine reports them (screen coordinates).
  std::pair<Rect, Rect> TestWindowRects(const std::string& title = TestTitle) const {
    std::istringstream in(Probe("rect " + Quote(title)));
    std::string word;
    int w[4], c[4];
    in >> word >> w[0] >> w[1] >> w[2] >> w[3] >> word >> c[0] >> c[1] >> c[2] >> c[3];
    return {{w[0], w[1], w[2] - w[0], w[3] - w[1]}, {c[0], c[1], c[2] - c[0], c[3] - c[1]}};
  }

  RGBImage Screen() const { return xtest::ReadPPM(Shell("xwd -root -silent | xwdtopnm 2>/dev/null")); }
  // The screen once everything has been drawn.
  RGBImage SettledScreen() const { return xtest::SettledScreen([this] { return Screen(); }); }
  void SaveScreen(const Rect& r, const std::string& path) const {
    Shell("xwd -root -silent | xwdtopnm 2>/dev/null | pamcut " + std::to_string(r.left) + " " + std::to_string(r.top) + " " +
          std::to_string(r.width) + " " + std::to_string(r.height) + " | pnmtopng > " + Quote(path));
  }

  // The names in the prefix's desktop folder, for a failure's message.
  std::string FolderListing() const {
    std::string names;
    for (const auto& entry : fs::directory_iterator(desktop_)) names += entry.path().filename().string() + " ";
    return names;
  }

  // The prefix's desktop folder, emptied.
  std::string CleanDesktopFolder() const {
    for (const auto& entry : fs::directory_iterator(desktop_)) fs::remove_all(entry.path());
    return desktop_.string() + "/";
  }

  // The program's window back from the taskbar (earlier cases minimised it with Start).
  void RestoreProgram() const {
    Probe("restore");
    EXPECT_TRUE(testsupport::WaitFor([&] { return ProgramShown(); }, 30s)) << "the window was not restored";
  }

  // The hotkey field on the screen, from the probe's geometry (it lies in Panel2, at the
  // client area's top-left corner).
  Rect HotkeyField() const {
    const WindowInfo info = Info();
    std::istringstream origin(Field(info, "origin"));
    int x = 0, y = 0;
    origin >> x >> y;
    for (const std::string& line : Controls(info)) {
      std::istringstream in(line);
      int id = 0, parent = 0, left = 0, top = 0, width = 0, height = 0;
      std::string kind;
      in >> id >> kind >> parent >> left >> top >> width >> height;
      if (id == ui::idEdtHot) return {x + left, y + top, width, height};
    }
    return {};
  }

  // Whether the hotkey field shows the refused state's red, read off the screen at the
  // field's right end (its text starts at the left).
  bool HotkeyFieldRed() const {
    const Rect field = HotkeyField();
    const RGBImage screen = Screen();
    const std::uint8_t* p = screen.At(field.left + field.width - 6, field.top + field.height / 2);
    return p[0] == 0xFF && p[1] == 0xB4 && p[2] == 0xB4;
  }

  // The tooltip the hotkey field shows under the mouse, "(none)" when it shows none.
  std::string HotkeyTooltip() const {
    const Rect field = HotkeyField();
    std::string shown = "(none)";
    // A tooltip shows once the mouse rests over its tool: the mouse comes in from outside
    // the window, a few times at slightly different places.
    for (int attempt = 0; attempt < 4 && shown == "(none)"; ++attempt) {
      Shell("xdotool mousemove 0 0");
      std::this_thread::sleep_for(1s);
      Shell("xdotool mousemove " + std::to_string(field.left + field.width / 2 + attempt) + " " +
            std::to_string(field.top + field.height / 2));
      testsupport::WaitFor([&] { return (shown = Probe("tooltip")) != "(none)"; }, 3s);
    }
    Shell("xdotool mousemove 0 0");
    return shown;
  }

 private:
  // The prefix is made once (slow) and kept; its desktop folder is made a plain folder of
  // the prefix so that nothing lands in a home folder.
  void PreparePrefix() {
    const fs::path ready = prefix_ / "vantora-prefix-ready";
    if (!fs::exists(ready)) {
      Shell(WINE64 " wineboot -i");
      // What a Japanese system has: the window's font, here through the installed gothic.
      // Both registry views: the 32-bit programs read the 32-bit one.
      for (const char* view : {"/reg:64", "/reg:32"})
        Shell(WINE64 " reg add " + Quote("HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes") +
              " /v " + Quote("ＭＳ Ｐゴシック") + " /d IPAPGothic /f " + view);
      // Wine draws the windows' frames itself, so a window's own device context holds the
      // frame the screen shows, as on Windows.
      Shell(WINE64 " reg add " + Quote("HKCU\\Software\\Wine\\X11 Driver") + " /v Decorated /d N /f");
      Shell(WINESERVER " -w");
      std::ofstream(ready) << "made by the Wine window tests\n";
    }
    // Wine's own fonts from Debian's fonts-wine (the symbol font of the caption buttons,
    // the message font), where Wine's font loader looks: the prefix's font folder.
    const fs::path fonts = prefix_ / "drive_c/windows/Fonts";
    std::error_code error;
    for (const auto& font : fs::directory_iterator("/usr/share/wine/fonts", error))
      if (!fs::exists(fonts / font.path().filename())) fs::create_symlink(font.path(), fonts / font.path().filename(), error);
    desktop_ = prefix_ / "drive_c/users" / UserName() / "Desktop";
    if (fs::is_symlink(desktop_) || !fs::is_directory(desktop_)) {
      fs::remove(desktop_);
      fs::create_directories(desktop_);
    }
    SetDpi(0);  // in case an earlier run stopped inside the DPI test
  }

  fs::path prefix_;
  testsupport::TempDir home_;
  std::vector<std::string> env_;
  fs::path desktop_;
  std::unique_ptr<xtest::XServer> server_;
  std::unique_ptr<testsupport::Process> openbox_, testWindow_, program_;
};

class WineWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { desktop_ = new WineDesktop(); }
  static void TearDownTestSuite() {
    delete desktop_;
    desktop_ = nullptr;
  }
  void SetUp() override { desktopFolder_ = desktop_->CleanDesktopFolder(); }
  // A failure leaves a picture of the screen beside the test binary.
  void TearDown() override {
    if (HasFailure())
      desktop_->SaveScreen({0, 0, 1024, 768}, std::string(SCREENSHOT_DIR "/failure-") +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png");
  }

  // Chooses the radio items of the area, the format and the save method.
  void Choose(int area, int format, int saveMethod = 0) const {
    desktop_->Click(ui::idRadioAreaItem0 + area);
    desktop_->Click(ui::idRadioFormatItem0 + format);
    desktop_->Click(ui::idRadioSaveItem0 + saveMethod);
  }

  static WineDesktop* desktop_;
  std::string desktopFolder_;
};
WineDesktop* WineWindow::desktop_ = nullptr;

// ---- the window ----

TEST_F(WineWindow, WindowHasItsGeometryTextsStatesAndTabOrder) {
  const auto info = desktop_->Info();
  auto one = [&](const std::string& key) { return Field(info, key); };
  EXPECT_EQ(one("caption"), "Vantora");
  EXPECT_EQ(one("window").substr(0, 8), "192 114 ");
  EXPECT_EQ(one("client"), "296 324");
  EXPECT_EQ(one("style"), "caption=1 sysmenu=1 minimizebox=1 maximizebox=0 thickframe=0");

  EXPECT_EQ(WithGrownLinesChecked(Controls(info), DesignedControls()), DesignedControls());

  // radioSave, radioArea, Panel1 (btnStart, btnHelp), Panel2 (edtHot, chkShift, chkCtrl,
  // chkAlt, chkWin), radioFormat, edtDir, btnDir.
  EXPECT_EQ(one("tab"), "110 210 301 302 402 403 404 405 406 510 600 601");

  // The client area shows the button face (between the folder field and the area group).
  std::istringstream faceText(one("btnface"));
  int r = 0, g = 0, b = 0;
  faceText >> r >> g >> b;
  std::istringstream originText(one("origin"));
  int x = 0, y = 0;
  originText >> x >> y;
  const RGBImage screen = desktop_->SettledScreen();
  const std::uint8_t* face = screen.At(x + 4, y + 130);
  EXPECT_EQ((std::vector<int>{face[0], face[1], face[2]}), (std::vector<int>{r, g, b}));

  std::istringstream windowText(one("window"));
  int left = 0, top = 0, right = 0, bottom = 0;
  windowText >> left >> top >> right >> bottom;
  desktop_->SaveScreen({left, top, right - left, bottom - top}, SCREENSHOT_DIR "/vantora-window-windows.png");
}

// Every text of the window, measured in the program's own process with the font its
// control uses, fits the control at 96 and 144 dpi, in Japanese and in English (also with
// a 9-point message font); the size asked for at another DPI keeps the client area exact.
TEST_F(WineWindow, EveryTextFitsItsControlInBothLanguages) {
  int status = -1;
  const std::string output = desktop_->Shell(WINE " " WINDOWS_BUILD "/tests/win32/vantora-winfit.exe", &status);
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("[  PASSED  ] 4 tests"), std::string::npos) << output;
}

// The folder chooser: while it is open the program's window is disabled; cancelling it
// enables the window again and leaves the folder field as it was.
TEST_F(WineWindow, FolderChooserDisablesTheWindowAndCancelChangesNothing) {
  const auto before = desktop_->Info();
  desktop_->Click(ui::idBtnDir);
  ASSERT_EQ(desktop_->Probe("dialog"), "保存フォルダの選択");
  EXPECT_EQ(Field(desktop_->Info(), "enabled"), "0");
  desktop_->Probe("cancel");
  ASSERT_TRUE(testsupport::WaitFor([&] { return Field(desktop_->Info(), "enabled") == "1"; }, 30s));
  const auto after = desktop_->Info();
  auto folderField = [](const WindowInfo& info) {
    for (auto [it, end] = info.equal_range("control"); it != end; ++it)
      if (it->second.rfind("600 ", 0) == 0) return it->second;
    return std::string();
  };
  EXPECT_EQ(folderField(after), folderField(before));
}

// "?" clicked: a window titled after the ReadMe file opens (the editor names its file).
void ExpectHelpOpens(WineDesktop& desktop, const std::string& readMe) {
  desktop.Click(ui::idBtnHelp);
  std::string title;
  EXPECT_TRUE(testsupport::WaitFor([&] { return !(title = desktop.Probe("titled ReadMe")).empty(); }, 60s))
      << "no ReadMe opened";
  EXPECT_NE(title.find(readMe), std::string::npos) << title;
}

// "?" opens the ReadMe of the window's language from the program's folder: Japanese here.
TEST_F(WineWindow, HelpOpensTheJapaneseReadMe) {
  desktop_->RestoreProgram();
  ExpectHelpOpens(*desktop_, "ReadMe-ja.txt");
}

// The programs copied into a folder with a Japanese name, as under C:\Users\田中\: "?"
// still finds the Japanese ReadMe beside the program (the folder is spelled in code page
// 932's bytes, which the C library's path conversion would miss).
TEST_F(WineWindow, HelpFindsTheJapaneseReadMeInAJapaneseFolder) {
  desktop_->Click(ui::idBtnStart);  // the first window out of the way, minimised
  ASSERT_TRUE(testsupport::WaitFor([&] { return desktop_->ProgramMinimised(); }, 30s));
  const testsupport::TempDir root;
  const fs::path folder = fs::path(root.Path()) / "田中";
  fs::create_directories(folder);
  for (const char* name : {"vantora.exe", "ReadMe.txt", "ReadMe-ja.txt"})
    fs::copy_file(fs::path(WINDOWS_BUILD "/bin") / name, folder / name);
  auto copy = desktop_->Start({(folder / "vantora.exe").string()});
  ASSERT_TRUE(testsupport::WaitFor([&] { return desktop_->Probe("count") == "2"; })) << "the copy did not start";
  ASSERT_TRUE(testsupport::WaitFor([&] { return desktop_->ProgramShown(); }, 30s)) << "the copy's window did not show";
  ExpectHelpOpens(*desktop_, "ReadMe-ja.txt");  // the window that is not minimised: the copy's
  copy.reset();
  desktop_->RestoreProgram();
}

// ---- the hotkey field ----

// Another program holds Ctrl+Shift+Q: typing q turns the hotkey field red, with the
// tooltip that says why; a free combination clears both. A full-width letter, as a
// Japanese input method commits it, is its ASCII key; a kana names no key and is refused
// with its own reason.
TEST_F(WineWindow, HotkeyFieldShowsARefusedCombinationAndItsReason) {
  desktop_->RestoreProgram();
  // Whatever fails below, the field holds W again afterwards, for the cases that follow.
  struct RestoreW {
    ~RestoreW() { desktop_->SetText(ui::idEdtHot, "W"); }
  } restoreW;
  desktop_->SetText(ui::idEdtHot, "e");
  testsupport::TempDir holderOutput;
  const auto holder = desktop_->Start({WINDOWS_BUILD "/tests/win32/vantora-winprobe.exe", "hold", "6", "81"},
                                      holderOutput.File("held"));
  ASSERT_TRUE(testsupport::WaitFor([&] { return fs::exists(holderOutput.File("held")) && fs::file_size(holderOutput.File("held")) > 0; }))
      << "the other program did not take Ctrl+Shift+Q";
  desktop_->SetText(ui::idEdtHot, "q");
  EXPECT_TRUE(testsupport::WaitFor([&] { return desktop_->HotkeyFieldRed(); }, 10s))
      << "Ctrl+Shift+Q held by another program did not mark the field";
  EXPECT_EQ(desktop_->HotkeyTooltip(), text::Lookup("ja", "window.edtHot.refused"));

  desktop_->SetText(ui::idEdtHot, "e");
  EXPECT_TRUE(testsupport::WaitFor([&] { return !desktop_->HotkeyFieldRed(); }, 10s)) << "a free combination left it red";
  EXPECT_EQ(desktop_->HotkeyTooltip(), "(none)");

  desktop_->SetText(ui::idEdtHot, "あ");
  EXPECT_TRUE(testsupport::WaitFor([&] { return desktop_->HotkeyFieldRed(); }, 10s)) << "a kana was not refused";
  EXPECT_EQ(desktop_->HotkeyTooltip(), text::Lookup("ja", "hotkey.noKey"));

  // "ｗ" registers Ctrl+Shift+W: a press over the test window saves it.
  desktop_->SetText(ui::idEdtHot, "ｗ");
  EXPECT_TRUE(testsupport::WaitFor([&] { return !desktop_->HotkeyFieldRed(); }, 10s)) << "ｗ was refused";
  Choose(1, 1, 0);
  desktop_->PressHotkeyOverTestWindow();
  EXPECT_TRUE(xtest::WaitDecoded(desktopFolder_ + "1-" + NameTitle + ".png", output::ofPNG))
      << "files: " << desktop_->FolderListing();
}

// ---- captures ----

// Each area in PNG, compared with the screen: the test window's frame, its client area,
// the whole desktop. Then the other formats of the client area. Start is clicked first
// with Alt+S, the access key, which registers Ctrl+Shift+W and minimises the window.
TEST_F(WineWindow, HotkeyCapturesEqualTheScreenInEveryFormat) {
  desktop_->Shell("xdotool search --name '^Vantora$' windowactivate --sync");
  desktop_->Shell("xdotool key alt+s");
  ASSERT_TRUE(testsupport::WaitFor([&] { return desktop_->ProgramMinimised(); }, 30s)) << "Alt+S did not start";

  const auto [frame, client] = desktop_->TestWindowRects();
  ASSERT_EQ(client.width, TestWidth);
  ASSERT_EQ(client.height, TestHeight);

  // tolerance: per channel for the lossless formats; JPEG is held to a mean error instead.
  struct Case {
    int area;
    int format;
    output::OutputFormat decode;
    const char* extension;
  };
  for (const Case& c : {Case{0, 1, output::ofPNG, ".png"}, Case{1, 1, output::ofPNG, ".png"},
                        Case{2, 1, output::ofPNG, ".png"}, Case{1, 0, output::ofBMP, ".bmp"},
                        Case{1, 2, output::ofGIF, ".gif"}, Case{1, 3, output::ofJPEG, ".jpg"}}) {
    SCOPED_TRACE("area " + std::to_string(c.area) + " format " + std::to_string(c.format));
    Choose(c.area, c.format);
    desktop_->PressHotkeyOverTestWindow(WineDesktop::Settle);
    const std::string name = "1-" + (c.area == 2 ? DesktopName : NameTitle) + c.extension;
    const auto image = xtest::WaitDecoded(desktopFolder_ + name, c.decode);
    ASSERT_TRUE(image) << name << " was not written";
    fs::remove(desktopFolder_ + name);

    const RGBImage screen = desktop_->Screen();
    const Rect at = c.area == 0 ? frame : c.area == 1 ? client : Rect{0, 0, screen.width, screen.height};
    ASSERT_EQ(image->width, at.width);
    ASSERT_EQ(image->height, at.height);
    const bool lossy = c.decode == output::ofJPEG;
    const xtest::Difference d = xtest::Compare(*image, screen, at, lossy ? 255 : 0);
    EXPECT_EQ(d.wrongPixels, 0) << d.firstWrong;
    if (lossy) {
      EXPECT_LT(d.meanError, 3.0);  // quality 90 of flat blocks
    }
    if (c.area == 1 && !lossy) {
      // The client area is the pattern itself, independently of the screen.
      for (int y = 0; y < TestHeight; ++y)
        for (int x = 0; x < TestWidth; ++x) {
          const xtest::RGB want = xtest::PatternColor(x, y, TestWidth, TestHeight);
          const std::uint8_t* got = image->At(x, y);
          ASSERT_EQ((xtest::RGB{got[0], got[1], got[2]}), want) << "at " << x << "," << y;
        }
    }
  }
}

// The folder method: names 1-, 2- in the folder of a "\" path.
TEST_F(WineWindow, FolderMethodTakesAnExistingFolderOrTheTextAsTyped) {
  testsupport::TempDir folder;
  const std::string windowsFolder = WindowsPath(folder.Path());
  desktop_->Click(ui::idBtnStart);
  Choose(1, 1, 1);
  desktop_->SetText(ui::idEdtDir, windowsFolder + "\\");
  desktop_->PressHotkeyOverTestWindow();
  EXPECT_TRUE(xtest::WaitDecoded(folder.File("1-.png"), output::ofPNG));
  desktop_->PressHotkeyOverTestWindow();
  EXPECT_TRUE(xtest::WaitDecoded(folder.File("2-.png"), output::ofPNG));

  // An existing folder typed without its "\" means that folder; any other text is the
  // start of the names, in the folder above.
  fs::create_directory(folder.File("sub"));
  desktop_->SetText(ui::idEdtDir, windowsFolder + "\\sub");
  desktop_->PressHotkeyOverTestWindow();
  EXPECT_TRUE(xtest::WaitDecoded(folder.File("sub/1-.png"), output::ofPNG));
  desktop_->SetText(ui::idEdtDir, windowsFolder + "\\pre");
  desktop_->PressHotkeyOverTestWindow();
  EXPECT_TRUE(xtest::WaitDecoded(folder.File("pre1-.png"), output::ofPNG));
  EXPECT_FALSE(fs::exists(folder.File("sub1-.png")));
  Choose(1, 1, 0);
}

// A folder that does not exist: the error box with the stop icon's caption rule and the
// file-creation message. While it is open its message loop still handles the hotkey; after
// it the next press saves.
TEST_F(WineWindow, MissingFolderShowsTheErrorBoxAndPressesGoOn) {
  testsupport::TempDir folder;
  const std::string missing = WindowsPath(folder.Path()) + "\\missing\\";
  desktop_->Click(ui::idBtnStart);
  Choose(1, 0, 1);
  desktop_->SetText(ui::idEdtDir, missing);
  desktop_->PressHotkeyOverTestWindow();

  std::istringstream box(desktop_->Probe("errorbox"));
  std::string caption, message;
  std::getline(box, caption);
  std::getline(box, message);
  EXPECT_EQ(caption, "caption vantora");
  const std::string start = "message ファイル \"" + missing + "1-.bmp\". ";
  EXPECT_EQ(message.substr(0, start.size()), start);
  EXPECT_EQ(message.substr(message.size() - std::string("を作成できません.").size()), "を作成できません.");

  // The box is open: a press is still handled, into a folder that exists.
  desktop_->SetText(ui::idEdtDir, WindowsPath(folder.Path()) + "\\");
  desktop_->PressHotkeyOverTestWindow();
  EXPECT_TRUE(xtest::WaitDecoded(folder.File("1-.bmp"), output::ofBMP));
  desktop_->Probe("ok");
  desktop_->PressHotkeyOverTestWindow();
  EXPECT_TRUE(xtest::WaitDecoded(folder.File("2-.bmp"), output::ofBMP));
  Choose(1, 0, 0);
}

// Presses that fail again while the error box is open beep and open no box inside it; a
// press there that works saves its file. Once the box is closed a failure has its box.
TEST_F(WineWindow, FailuresWhileTheErrorBoxIsOpenOpenNoSecondBox) {
  testsupport::TempDir folder;
  const std::string missing = WindowsPath(folder.Path()) + "\\missing\\";
  desktop_->Click(ui::idBtnStart);
  Choose(1, 0, 1);
  desktop_->SetText(ui::idEdtDir, missing);
  desktop_->PressHotkeyOverTestWindow();
  ASSERT_NE(desktop_->Probe("errorbox"), "") << "no error box";

  // The box is in front now: these presses capture it, into the missing folder.
  for (int i = 0; i < 3; ++i) desktop_->Shell("xdotool key ctrl+shift+w");
  std::this_thread::sleep_for(2s);
  desktop_->SetText(ui::idEdtDir, WindowsPath(folder.Path()) + "\\");
  desktop_->Shell("xdotool key ctrl+shift+w");
  EXPECT_TRUE(xtest::WaitDecoded(folder.File("1-.bmp"), output::ofBMP)) << "the working press saved nothing";
  EXPECT_EQ(desktop_->Probe("boxes"), "1");

  desktop_->Probe("ok");
  ASSERT_TRUE(testsupport::WaitFor([&] { return desktop_->Probe("boxes") == "0"; }, 30s));
  desktop_->SetText(ui::idEdtDir, missing);
  desktop_->PressHotkeyOverTestWindow();
  EXPECT_NE(desktop_->Probe("errorbox"), "") << "no box for a failure after the box was closed";
  desktop_->Probe("ok");
  ASSERT_TRUE(testsupport::WaitFor([&] { return desktop_->Probe("boxes") == "0"; }, 30s));
  Choose(1, 0, 0);
}

// A window on top of the target is in its picture, as the user sees it there: every area
// is read from the screen.
TEST_F(WineWindow, WindowOnTopOfTheTargetIsInTheWindowCapture) {
  desktop_->Click(ui::idBtnStart);
  ASSERT_TRUE(testsupport::WaitFor([&] { return desktop_->ProgramMinimised(); }, 30s));
  Choose(0, 1, 0);
  const Rect frame = desktop_->TestWindowRects().first;
  auto cover = desktop_->StartTestWindow(
      "Cover", {std::to_string(TestLeft + 150), std::to_string(TestTop + 60), "200", "150", "topmost"});
  const Rect coverClient = desktop_->TestWindowRects("Cover").second;
  // A point of the test window's client area under the cover's client area.
  const int x = TestLeft + 200, y = TestTop + 110;
  const Rect client = desktop_->TestWindowRects().second;
  ASSERT_GT(x, coverClient.left);
  ASSERT_GT(y, coverClient.top);
  const xtest::RGB coverColour = xtest::PatternColor(x - coverClient.left, y - coverClient.top, 200, 150);
  ASSERT_NE(coverColour, xtest::PatternColor(x - client.left, y - client.top, TestWidth, TestHeight))
      << "the point must tell the two windows apart";

  desktop_->PressHotkeyOverTestWindow(WineDesktop::Settle);
  const std::string name = desktopFolder_ + "1-" + NameTitle + ".png";
  const auto image = xtest::WaitDecoded(name, output::ofPNG);
  ASSERT_TRUE(image) << name << " was not written: " << desktop_->FolderListing();
  ASSERT_EQ(image->width, frame.width);
  ASSERT_EQ(image->height, frame.height);
  const xtest::Difference d = xtest::Compare(*image, desktop_->Screen(), frame, 0);
  EXPECT_EQ(d.wrongPixels, 0) << d.firstWrong;
  const std::uint8_t* got = image->At(x - frame.left, y - frame.top);
  EXPECT_EQ((xtest::RGB{got[0], got[1], got[2]}), coverColour) << "the cover is in the picture";
  cover.reset();
}

// After Start minimises the window, a press with the program's own minimised window still
// active captures no minimised window: the chain goes on to the window in front, or to
// the desktop.
TEST_F(WineWindow, MinimisedWindowIsNeverTheTarget) {
  Choose(0, 1, 0);
  desktop_->Shell("xdotool search --name '^Vantora$' windowactivate --sync");
  desktop_->Shell("xdotool key alt+s");
  ASSERT_TRUE(testsupport::WaitFor([&] { return desktop_->ProgramMinimised(); }, 30s)) << "Alt+S did not start";
  desktop_->SettledScreen();
  desktop_->Shell("xdotool key ctrl+shift+w");
  ASSERT_TRUE(testsupport::WaitFor([&] { return !fs::is_empty(desktopFolder_); }, 30s)) << "nothing was saved";
  std::this_thread::sleep_for(1s);
  const std::string listing = desktop_->FolderListing();
  ASSERT_EQ(std::distance(fs::directory_iterator(desktopFolder_), fs::directory_iterator()), 1) << listing;
  const std::string name = fs::directory_iterator(desktopFolder_)->path().filename().string();
  const auto image = xtest::WaitDecoded(desktopFolder_ + name, output::ofPNG);
  ASSERT_TRUE(image) << name;
  const RGBImage screen = desktop_->Screen();
  Rect at{0, 0, screen.width, screen.height};
  if (name == "1-" + NameTitle + ".png")
    at = desktop_->TestWindowRects().first;
  else
    ASSERT_EQ(name, "1-" + DesktopName + ".png") << "neither the window in front nor the desktop";
  ASSERT_EQ(image->width, at.width);
  ASSERT_EQ(image->height, at.height);
  EXPECT_EQ(xtest::Compare(*image, screen, at, 0).wrongPixels, 0);
}

// A title of 240 characters: the name is cut so that the whole path fits MAX_PATH - 1
// bytes of the program's code page (UTF-8, from its manifest: 表 is E8 A1 A8), never
// inside a character.
TEST_F(WineWindow, LongTitleIsCutSoTheWholePathFits) {
  desktop_->Click(ui::idBtnStart);
  ASSERT_TRUE(testsupport::WaitFor([&] { return desktop_->ProgramMinimised(); }, 30s));
  Choose(1, 1, 0);
  // The Desktop folder as the program spells it, and the bytes left for the title beside
  // the longest name ("9999-", ".png").
  const std::size_t folderBytes = std::string("C:\\users\\" + UserName() + "\\Desktop\\").size();
  const std::size_t room = 259 - folderBytes - 9;
  // Letters, then 表 from where seven of them and one byte of the next fill the room, so
  // the cut falls inside a character. (Mostly letters: the name in UTF-8 on the Linux side
  // must stay within its 255 bytes.)
  const std::size_t ascii = room - 3 * 7 - 1;
  std::string title(ascii, 'x'), hyou;
  for (std::size_t i = ascii; i < 240; ++i) title += "表";
  for (int i = 0; i < 7; ++i) hyou += "表";
  auto window = desktop_->StartTestWindow(title, {"300", "200", "200", "100"});
  desktop_->PressHotkeyOverTestWindow(WineDesktop::NoSettle, title);
  const std::string name = "1-" + std::string(ascii, 'x') + hyou + ".png";
  EXPECT_TRUE(xtest::WaitDecoded(desktopFolder_ + name, output::ofPNG)) << desktop_->FolderListing();
  int status = 0;
  desktop_->Probe("ok", &status);
  EXPECT_NE(status, 0) << "an error box is open";
  window.reset();
}

// A second instance cannot have the combination: its Start is refused silently, and a
// press makes one file, by the first instance.
TEST_F(WineWindow, SecondInstanceIsRefusedTheHotkeySilently) {
  desktop_->Click(ui::idBtnStart);
  ASSERT_TRUE(testsupport::WaitFor([&] { return desktop_->ProgramMinimised(); }, 30s));
  Choose(1, 1, 0);
  auto second = desktop_->StartProgram();
  ASSERT_TRUE(testsupport::WaitFor([&] { return desktop_->Probe("count") == "2"; })) << "no second instance";
  // The second window shown, then minimised by its own Start: a window that shows only
  // after the test window has been activated takes the activation away from it.
  ASSERT_TRUE(testsupport::WaitFor([&] { return desktop_->ProgramShown(); }, 30s)) << "the second window did not show";
  desktop_->Click(ui::idBtnStart);  // the window that is not minimised: the second one
  ASSERT_TRUE(testsupport::WaitFor([&] { return desktop_->ProgramMinimised(); }, 30s)) << "the second Start was not clicked";

  desktop_->PressHotkeyOverTestWindow();
  EXPECT_TRUE(xtest::WaitDecoded(desktopFolder_ + "1-" + NameTitle + ".png", output::ofPNG))
      << "files: " << desktop_->FolderListing();
  std::this_thread::sleep_for(2s);
  EXPECT_FALSE(fs::exists(desktopFolder_ + "2-" + NameTitle + ".png"));
  int status = 0;
  desktop_->Probe("ok", &status);
  EXPECT_NE(status, 0) << "an error box is open";
  second.reset();
}

// At 144 dpi the window is laid out from its design scaled by 1.5: client area and every
// control. (A second instance: the first one is minimised by now.)
TEST_F(WineWindow, LayoutScalesWithTheDpi) {
  desktop_->Click(ui::idBtnStart);
  ASSERT_TRUE(testsupport::WaitFor([&] { return desktop_->ProgramMinimised(); }, 30s));
  desktop_->SetDpi(144);
  auto scaled = desktop_->StartProgram();
  const bool started = testsupport::WaitFor([&] { return desktop_->Probe("count") == "2"; });
  desktop_->SetDpi(0);
  ASSERT_TRUE(started) << "no second instance";
  ASSERT_TRUE(testsupport::WaitFor([&] { return desktop_->ProgramShown(); }, 30s));

  const WindowInfo info = desktop_->Info();
  EXPECT_EQ(Field(info, "client"), "444 486");
  EXPECT_EQ(Field(info, "window").substr(0, 8), "192 114 ");
  EXPECT_EQ(WithGrownLinesChecked(Controls(info), ScaledControls(144)), ScaledControls(144));
  scaled.reset();
}

// On a 16-bit screen the capture goes through a bitmap of the screen's 5-6-5 layout and
// still shows the test window's colours, within what 5 and 6 bits keep of them (the
// pattern's levels come back at most 4 off; swapped masks would be far off).
class WineWindow16 : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { desktop_ = new WineDesktop(16); }
  static void TearDownTestSuite() {
    delete desktop_;
    desktop_ = nullptr;
  }
  static WineDesktop* desktop_;
};
WineDesktop* WineWindow16::desktop_ = nullptr;

TEST_F(WineWindow16, ClientCaptureKeepsTheWindowsColours) {
  const std::string folder = desktop_->CleanDesktopFolder();
  desktop_->Click(ui::idRadioAreaItem0 + 1);
  desktop_->Click(ui::idBtnStart);  // posted: the press waits until Start has registered the hotkey
  ASSERT_TRUE(testsupport::WaitFor([&] { return desktop_->ProgramMinimised(); }, 30s)) << "Start was not clicked";
  desktop_->PressHotkeyOverTestWindow();
  const auto image = xtest::WaitDecoded(folder + "1-" + NameTitle + ".bmp", output::ofBMP);
  ASSERT_TRUE(image);
  const Rect client = desktop_->TestWindowRects().second;
  ASSERT_EQ(image->width, client.width);
  ASSERT_EQ(image->height, client.height);
  for (int y = 0; y < TestHeight; ++y)
    for (int x = 0; x < TestWidth; ++x) {
      const xtest::RGB want = xtest::PatternColor(x, y, TestWidth, TestHeight);
      const std::uint8_t* got = image->At(x, y);
      ASSERT_LE(std::max({std::abs(got[0] - want.r), std::abs(got[1] - want.g), std::abs(got[2] - want.b)}), 4)
          << "at " << x << "," << y << " got " << int(got[0]) << "," << int(got[1]) << "," << int(got[2]);
    }
}

// The same program on an English system: the catalogue's English texts in the system's
// message font, the desktop's English name in file names, English error messages.
class WineWindowEnglish : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { desktop_ = new WineDesktop(24, "en_US.UTF-8"); }
  static void TearDownTestSuite() {
    delete desktop_;
    desktop_ = nullptr;
  }
  void SetUp() override { desktopFolder_ = desktop_->CleanDesktopFolder(); }
  static WineDesktop* desktop_;
  std::string desktopFolder_;
};
WineDesktop* WineWindowEnglish::desktop_ = nullptr;

TEST_F(WineWindowEnglish, WindowShowsTheEnglishTexts) {
  text::LanguageScope english("en");
  const auto info = desktop_->Info();
  EXPECT_EQ(Field(info, "caption"), "Vantora");
  EXPECT_EQ(Field(info, "client"), "296 324");
  EXPECT_EQ(WithGrownLinesChecked(Controls(info), DesignedControls()), DesignedControls());
  std::istringstream windowText(Field(info, "window"));
  int left = 0, top = 0, right = 0, bottom = 0;
  windowText >> left >> top >> right >> bottom;
  desktop_->SaveScreen({left, top, right - left, bottom - top}, SCREENSHOT_DIR "/vantora-window-windows-en.png");

  desktop_->Click(ui::idBtnDir);
  EXPECT_EQ(desktop_->Probe("dialog"), "Choose the folder to save in");
  desktop_->Probe("cancel");
  ASSERT_TRUE(testsupport::WaitFor([&] { return Field(desktop_->Info(), "enabled") == "1"; }, 30s));
}

// The same measure on an English system, whose message font the English window takes.
TEST_F(WineWindowEnglish, EveryTextFitsItsControlInBothLanguages) {
  int status = -1;
  const std::string output = desktop_->Shell(WINE " " WINDOWS_BUILD "/tests/win32/vantora-winfit.exe", &status);
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("[  PASSED  ] 4 tests"), std::string::npos) << output;
}

// "?" opens the English ReadMe on an English system.
TEST_F(WineWindowEnglish, HelpOpensTheEnglishReadMe) {
  ExpectHelpOpens(*desktop_, "ReadMe.txt");
}

// On an English system (a Western code page), names and folders outside it are exact:
// a Japanese title and an accented one name their files whole, a typed folder "Łódź" is
// that folder (never a "Lodz" beside it), and so is a Desktop moved to "Łódź".
TEST_F(WineWindowEnglish, TitlesAndFoldersOutsideTheCodePageAreExact) {
  desktop_->Click(ui::idRadioAreaItem0 + 1);
  desktop_->Click(ui::idRadioFormatItem0 + 1);
  desktop_->Click(ui::idRadioSaveItem0);
  desktop_->Click(ui::idBtnStart);
  ASSERT_TRUE(testsupport::WaitFor([&] { return desktop_->ProgramMinimised(); }, 30s)) << "Start did not minimise";

  struct Titled {
    std::string title, name;
  };
  for (const Titled& t : {Titled{"日本語のタイトル", "1-日本語のタイトル.png"},
                          Titled{"Résumé – Ω draft", "1-Résumé–Ωdraft.png"}}) {
    SCOPED_TRACE(t.title);
    const auto window = desktop_->Start({WINDOWS_BUILD "/tests/win32/vantora-wintestwin.exe", t.title, "100", "100",
                                         "200", "100"});
    ASSERT_TRUE(testsupport::WaitFor([&] { return !desktop_->Shell("xdotool search --name " + Quote(t.title)).empty(); }))
        << "the window did not show";
    desktop_->Shell("xdotool search --name " + Quote(t.title) + " windowactivate --sync");
    desktop_->Shell("xdotool key ctrl+shift+w");
    EXPECT_TRUE(xtest::WaitDecoded(desktopFolder_ + t.name, output::ofPNG)) << "files: " << desktop_->FolderListing();
  }

  // The folder method into "Łódź", beside an existing "Lodz".
  testsupport::TempDir folder;
  fs::create_directory(folder.File("Łódź"));
  fs::create_directory(folder.File("Lodz"));
  desktop_->Click(ui::idRadioSaveItem0 + 1);
  desktop_->SetText(ui::idEdtDir, WindowsPath(folder.Path()) + "\\Łódź\\");
  desktop_->PressHotkeyOverTestWindow();
  EXPECT_TRUE(xtest::WaitDecoded(folder.File("Łódź/1-.png"), output::ofPNG));
  EXPECT_TRUE(fs::is_empty(folder.File("Lodz")));

  // The Desktop moved to "Łódź" (as Explorer's Location tab moves it): a new window's
  // folder field shows it, and the desktop method saves there.
  const std::string key = Quote("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders");
  const std::string moved = WindowsPath(folder.Path()) + "\\Łódź";
  desktop_->Shell(WINE " reg add " + key + " /v Desktop /t REG_EXPAND_SZ /d " + Quote(moved) + " /f");
  desktop_->Click(ui::idRadioSaveItem0);
  desktop_->PressHotkeyOverTestWindow();
  const bool saved = static_cast<bool>(xtest::WaitDecoded(folder.File("Łódź/1-" + NameTitle + ".png"), output::ofPNG));
  auto second = desktop_->StartProgram();
  const bool shown = testsupport::WaitFor([&] { return desktop_->Probe("count") == "2" && desktop_->ProgramShown(); }, 60s);
  std::string field;
  for (const std::string& line : Controls(desktop_->Info()))
    if (line.rfind("600 ", 0) == 0) field = line;
  second.reset();
  desktop_->Shell(WINE " reg add " + key + " /v Desktop /t REG_EXPAND_SZ /d " +
                  Quote("C:\\users\\" + UserName() + "\\Desktop") + " /f");
  EXPECT_TRUE(saved) << "no capture in the moved Desktop";
  EXPECT_TRUE(fs::is_empty(folder.File("Lodz")));
  ASSERT_TRUE(shown) << "no second window";
  EXPECT_TRUE(field.ends_with(" " + moved + "\\")) << field;
}

TEST_F(WineWindowEnglish, DesktopCaptureIsNamedDesktopAndErrorsAreEnglish) {
  desktop_->Click(ui::idRadioAreaItem0 + 2);
  desktop_->Click(ui::idRadioFormatItem0 + 1);
  desktop_->Click(ui::idBtnStart);  // registers the hotkey, then minimises
  ASSERT_TRUE(testsupport::WaitFor([&] { return desktop_->ProgramMinimised(); }, 30s)) << "Start did not minimise";
  desktop_->PressHotkeyOverTestWindow();
  EXPECT_TRUE(xtest::WaitDecoded(desktopFolder_ + "1-Desktop.png", output::ofPNG)) << "no 1-Desktop.png";

  testsupport::TempDir folder;
  const std::string missing = WindowsPath(folder.Path()) + "\\missing\\";
  desktop_->Click(ui::idRadioSaveItem0 + 1);
  desktop_->SetText(ui::idEdtDir, missing);
  desktop_->PressHotkeyOverTestWindow();
  std::istringstream box(desktop_->Probe("errorbox"));
  std::string caption, message;
  std::getline(box, caption);
  std::getline(box, message);
  EXPECT_EQ(caption, "caption vantora");
  const std::string start = "message Cannot create file \"" + missing + "1-.png\". ";
  EXPECT_EQ(message.substr(0, start.size()), start);
  EXPECT_EQ(message.back(), '.');
  desktop_->Probe("ok");
  desktop_->Click(ui::idRadioSaveItem0);
}

// The Windows platform suite's cases that need windows (skipped where it runs without a
// display), run here on one.
TEST(WindowsSuiteOnADisplay, FolderBrowserLeavesItsOwnerToTheBrowser) {
  xtest::XServer server({800, 600, 24, true});
  int status = -1;
  const std::string out = testsupport::Run("env DISPLAY=" + server.Display() + " WINEPREFIX=" WINE_PREFIX
                                           " WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= " WINE " " WINDOWS_BUILD
                                           "/tests/win32/win32_platform_tests.exe --gtest_filter=FolderBrowser.* 2>&1",
                                           &status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("[  PASSED  ] 1 test."), std::string::npos) << out;
  EXPECT_EQ(out.find("SKIPPED"), std::string::npos) << out;
}

}  // namespace
