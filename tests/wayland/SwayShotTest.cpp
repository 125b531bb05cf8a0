// vantora-shot and the wlroots desktop on a headless sway: a native Wayland test window
// with known pixels and a Japanese title; every area in PNG and BMP equals, pixel for
// pixel, grim's picture of the same rectangle (decoded with libpng and netpbm): the
// client area where sway reports it, and equal to the window's own pattern; the frame
// where sway draws it, found in grim's picture of the output by the colours sway is told
// to paint title bars and borders with, alone, tabbed, stacked and floating.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <utility>

#include "platform/road/CaptureDesktops.h"
#include "tests/support/Decoders.h"
#include "tests/support/LogText.h"
#include "tests/support/Process.h"
#include "tests/support/WaitFor.h"
#include "tests/support/wayland/SwaySession.h"
#include "tests/support/wayland/TestWindowPicture.h"
#include "text/Catalogue.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::RGBImage;

const std::string Title = "テスト窓: Wayland";
const std::string NameTitle = "テスト窓Wayland";  // the space and the colon filtered out

struct Rect {
  int x, y, width, height;
};

// The focused window's title bar, border and split indicator are painted in FocusedColour,
// every other window's in OtherColour: colours the test window's pattern and the
// background never have. The title's text is black.
constexpr std::uint32_t FocusedColour = 0xF0F000, OtherColour = 0x00F0F0;
const std::vector<std::string> FrameColours = {
    "client.focused #F0F000 #F0F000 #000000 #F0F000 #F0F000",
    "client.focused_inactive #00F0F0 #00F0F0 #000000 #00F0F0 #00F0F0",
    "client.unfocused #00F0F0 #00F0F0 #000000 #00F0F0 #00F0F0",
};

Rect RectOf(const json& r) { return {r.at("x").get<int>(), r.at("y").get<int>(), r.at("width").get<int>(), r.at("height").get<int>()}; }

const json* FindTitled(const json& node, const std::string& title) {
  if (node.value("name", json()).is_string() && node.at("name").get<std::string>() == title) return &node;
  for (const char* key : {"nodes", "floating_nodes"}) {
    if (!node.contains(key)) continue;
    for (const json& child : node.at(key)) {
      if (const json* found = FindTitled(child, title)) return found;
    }
  }
  return nullptr;
}

class SwayShot : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    session_ = new waylandtest::SwaySession(1024, 768, FrameColours);
    session_->OpenWindow({"--title", Title});
    ASSERT_TRUE(testsupport::WaitFor([&] {
      const json* node = nullptr;
      const json tree = json::parse(session_->Message("get_tree"), nullptr, false);
      if (!tree.is_discarded()) node = FindTitled(tree, Title);
      return node != nullptr && node->value("focused", false);
    })) << "sway does not show the test window focused";
  }
  static void TearDownTestSuite() {
    delete session_;
    session_ = nullptr;
  }

  // The window's client rectangle as sway reports it now.
  static Rect ClientRect() {
    const json tree = json::parse(session_->Message("get_tree"));
    const json* node = FindTitled(tree, Title);
    if (node == nullptr) return {};
    const Rect frame = RectOf(node->at("rect")), inner = RectOf(node->at("window_rect"));
    return {frame.x + inner.x, frame.y + inner.y, inner.width, inner.height};
  }

  // Where grim's picture of the output shows pixels in these colours (0xRRGGBB): the
  // smallest rectangle holding them all.
  static Rect Painted(const std::vector<std::uint32_t>& colours) {
    const RGBImage screen = Reference({0, 0, 1024, 768});
    int left = screen.width, top = screen.height, right = -1, bottom = -1;
    for (int y = 0; y < screen.height; ++y) {
      for (int x = 0; x < screen.width; ++x) {
        const std::uint8_t* p = screen.At(x, y);
        const std::uint32_t rgb = std::uint32_t(p[0]) << 16 | p[1] << 8 | p[2];
        if (std::find(colours.begin(), colours.end(), rgb) == colours.end()) continue;
        left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
      }
    }
    return {left, top, right - left + 1, bottom - top + 1};
  }

  // grim's picture of a rectangle, decoded with libpng.
  static RGBImage Reference(const Rect& r) {
    const std::string file = session_->Home() + "/reference.png";
    fs::remove(file);
    int status = -1;
    session_->Run({"grim", "-g",
                   std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
                       std::to_string(r.height),
                   file},
                  &status);
    EXPECT_EQ(status, 0) << "grim";
    return testsupport::DecodePNG(testsupport::ReadFile(file));
  }

  // The road the program itself chooses in this session. The test runs as root or as the
  // session's user: either may use the session's sockets.
  static std::unique_ptr<road::TCaptureRoad> ProgramsRoad() {
    const road::TSessionEnvironment environment = session_->Environment();
    EXPECT_TRUE(road::IsWaylandSession(environment));
    return std::make_unique<road::TCaptureRoad>(environment);
  }

  static waylandtest::SwaySession* session_;
};
waylandtest::SwaySession* SwayShot::session_ = nullptr;

TEST_F(SwayShot, EveryAreaEqualsTheCompositorsPictureAndIsNamedAfterTheTitle) {
  const Rect client = ClientRect(), frame = Painted({FocusedColour});
  ASSERT_GT(client.width, 64);
  ASSERT_GT(frame.height, client.height + 10) << "the frame holds the title bar";
  const Rect desktop{0, 0, 1024, 768};

  struct Case {
    const char* area;
    const char* format;
    Rect rect;
    std::string name;
  };
  // The session's locale is C.UTF-8, so a desktop capture carries the English desktop name.
  const Case cases[] = {
      {"window", "png", frame, "1-" + NameTitle + ".png"},  {"client", "png", client, "2-" + NameTitle + ".png"},
      {"desktop", "png", desktop, "1-Desktop.png"},      {"window", "bmp", frame, "1-" + NameTitle + ".bmp"},
      {"client", "bmp", client, "2-" + NameTitle + ".bmp"}, {"desktop", "bmp", desktop, "1-Desktop.bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.area) + " " + c.format);
    int status = -1;
    std::string path = session_->Run({SHOT_EXE, "--area", c.area, "--format", c.format}, &status);
    while (!path.empty() && path.back() == '\n') path.pop_back();
    ASSERT_EQ(status, 0);
    EXPECT_EQ(path, session_->Home() + "/Desktop/" + c.name);
    const RGBImage got = testsupport::DecodeImageFile(path);
    EXPECT_EQ(testsupport::FirstDifference(got, Reference(c.rect)), "");

    if (std::string(c.area) == "client") {  // the window's own pixels, from their places alone
      EXPECT_EQ(testsupport::FirstDifference(got, testwindow::Picture(got.width, got.height)), "")
          << "the client area differs from the test window's pattern";
    }
  }
}

// One connection serves press after press: its shared memory, kept between copies, grows
// from the client area to the desktop and then carries the smaller copies again, each
// equal to grim's picture.
TEST_F(SwayShot, PressAfterPressOnOneConnectionEachCopyIsTheScreen) {
  const std::unique_ptr<road::TCaptureRoad> chosen = ProgramsRoad();
  ASSERT_EQ(chosen->Road().Name(), "wlroots") << "the wlroots road was not chosen";
  app::IDesktop& desktop = chosen->Desktop();
  const Rect client = ClientRect(), frame = Painted({FocusedColour});
  const app::WindowHandle focused = desktop.GetForegroundWindow();
  ASSERT_NE(focused, app::NoWindow);
  const std::pair<app::TSurface, Rect> presses[] = {
      {app::TSurface::Client, client}, {app::TSurface::Desktop, {0, 0, 1024, 768}},
      {app::TSurface::Client, client}, {app::TSurface::Window, frame}, {app::TSurface::Desktop, {0, 0, 1024, 768}}};
  int number = 0;
  for (const auto& [surface, rect] : presses) {
    SCOPED_TRACE("press " + std::to_string(++number));
    const app::TSurfaceCapture capture = desktop.CaptureSurface(focused, surface);
    EXPECT_EQ(testsupport::FirstDifference(testsupport::ToRGB(*capture.bitmap), Reference(rect)), "");
  }
}

// The screen copies go through the protocol sway offers: ext-image-copy-capture (with the
// output capture sources) wherever it is offered, which sway does from 1.11 on, and
// wlr-screencopy only where it is not. What was offered and what was asked for are read
// from libwayland's own log of vantora-shot's connection (WAYLAND_DEBUG); desktop, frame
// and client area still equal grim's pictures.
TEST_F(SwayShot, TheCopiesGoThroughTheStandardProtocolWhereSwayOffersIt) {
  const json version = json::parse(session_->Message("get_version"));
  const bool standardSway = std::pair(version.at("major").get<int>(), version.at("minor").get<int>()) >= std::pair(1, 11);
  // "interface@id.request(" in libwayland's log before 1.23, "interface#id.request(" after.
  const auto asked = [](const std::string& log, const std::string& interface, const std::string& request) {
    return std::regex_search(log, std::regex("-> " + interface + "[@#][0-9]+\\." + request + "\\("));
  };
  const auto offered = [](const std::string& log, const std::string& interface) {
    return std::regex_search(log, std::regex("\\.global\\([0-9]+, \"" + interface + "\""));
  };
  const Rect client = ClientRect(), frame = Painted({FocusedColour});
  ASSERT_GT(frame.height, client.height + 10) << "the frame holds the title bar";
  const std::pair<const char*, Rect> areas[] = {{"desktop", {0, 0, 1024, 768}}, {"window", frame}, {"client", client}};
  for (const auto& [area, rect] : areas) {
    SCOPED_TRACE(area);
    const std::string log = session_->Home() + "/wayland.log";
    int status = -1;
    std::string path = session_->Run(
        {"sh", "-c", std::string(SHOT_EXE) + " --area " + area + " --format png 2>" + log}, &status, {"WAYLAND_DEBUG=1"});
    while (!path.empty() && path.back() == '\n') path.pop_back();
    ASSERT_EQ(status, 0);
    EXPECT_EQ(testsupport::FirstDifference(testsupport::DecodeImageFile(path), Reference(rect)), "");

    const std::string wire = testsupport::ReadText(log);
    const bool standard = offered(wire, "ext_image_copy_capture_manager_v1") &&
                          offered(wire, "ext_output_image_capture_source_manager_v1");
    if (standardSway) {
      EXPECT_TRUE(standard) << "sway " << version.at("human_readable") << " offers no ext-image-copy-capture";
    }
    ASSERT_TRUE(standard || offered(wire, "zwlr_screencopy_manager_v1")) << "sway offers no screen copy protocol";
    EXPECT_EQ(asked(wire, "ext_image_copy_capture_manager_v1", "create_session"), standard);
    EXPECT_EQ(asked(wire, "ext_image_copy_capture_frame_v1", "capture"), standard);
    EXPECT_EQ(asked(wire, "zwlr_screencopy_manager_v1", "capture_output(_region)?"), !standard);
  }
}

// When sway's IPC cannot be reached, the window cannot be known: a window capture ends
// with the message and no file, never with a picture of the desktop; the desktop still
// comes.
TEST_F(SwayShot, AWindowThatCannotBeAskedForEndsWithNoFile) {
  const std::vector<std::string> broken = {"SWAYSOCK=" + session_->Home() + "/no-such-socket"};
  const auto files = [&] {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(session_->Home() + "/Desktop")) ++count;
    return count;
  };
  const std::size_t before = files();
  int status = -1;
  const std::string err = session_->Home() + "/shot.err";
  session_->Run({"sh", "-c", std::string(SHOT_EXE) + " --area window 2>" + err}, &status, broken);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(files(), before);
  std::ifstream in(err);
  std::string line;
  std::getline(in, line);
  // The session's locale is C.UTF-8: the message comes in English.
  EXPECT_EQ(line, "vantora-shot: " + std::string(text::Lookup("en", "wayland.noWindowInfo")));
  session_->Run({SHOT_EXE, "--area", "desktop", "--folder", session_->Home()}, &status, broken);
  EXPECT_EQ(status, 0);
}

// The desktop spans every output, placed as sway lays them out; a window on two outputs
// comes whole. The second output is added to this session only.
TEST_F(SwayShot, TheDesktopSpansEveryOutput) {
  session_->Message("command", "create_output");
  ASSERT_TRUE(testsupport::WaitFor([&] { return session_->Message("get_outputs").find("HEADLESS-2") != std::string::npos; }));
  session_->Message("command", "output HEADLESS-2 resolution 640x480 position 1024 100 bg #993366 solid_color");
  ASSERT_TRUE(testsupport::WaitFor([&] {
    const json outputs = json::parse(session_->Message("get_outputs"), nullptr, false);
    for (const json& o : outputs) {
      if (o.value("name", "") == "HEADLESS-2") return o.at("rect").at("x").get<int>() == 1024 && o.at("rect").at("width").get<int>() == 640;
    }
    return false;
  }));
  // The background is drawn by its own client after the output appears: until grim sees
  // it, the output still shows sway's default grey.
  ASSERT_TRUE(testsupport::WaitFor([&] {
    const RGBImage shown = Reference({1100, 300, 1, 1});
    return shown.width == 1 && shown.At(0, 0)[0] == 0x99 && shown.At(0, 0)[2] == 0x66;
  }, std::chrono::seconds(20)));
  int status = -1;
  std::string path = session_->Run({SHOT_EXE, "--area", "desktop", "--format", "png"}, &status);
  while (!path.empty() && path.back() == '\n') path.pop_back();
  ASSERT_EQ(status, 0);
  const RGBImage got = testsupport::DecodeImageFile(path);
  ASSERT_EQ(got.width, 1024 + 640);
  ASSERT_EQ(got.height, 768);
  EXPECT_EQ(testsupport::FirstDifference(got, Reference({0, 0, 1024 + 640, 768})), "");
  const std::uint8_t* below = got.At(1100, 50);  // above the second output: no output shows it
  EXPECT_EQ(int(below[0]) + below[1] + below[2], 0);
  const std::uint8_t* second = got.At(1100, 300);
  EXPECT_EQ(int(second[0]), 0x99);
  EXPECT_EQ(int(second[2]), 0x66);
  session_->Message("command", "output HEADLESS-2 unplug");
}

// Beside another window, tabbed, stacked and floating, the frame is where sway draws the
// window with its title bars: in a tabbed container the row of tabs, in a stacked one
// every child's title bar above it; the other window's tab or title bar has OtherColour.
TEST_F(SwayShot, TheFrameHoldsTheTitleBarsSwayDrawsForIt) {
  const std::unique_ptr<testsupport::Process> other = session_->OpenAnotherWindow({"--title", "other"});
  struct Case {
    const char* command;
    std::vector<std::uint32_t> colours;
  };
  const Case cases[] = {
      {"layout splith", {FocusedColour}},
      {"layout tabbed", {FocusedColour, OtherColour}},
      {"layout stacking", {FocusedColour, OtherColour}},
      {"layout splith; floating enable; resize set 400 300; move position 300 200", {FocusedColour}},
  };
  Rect before = Painted({FocusedColour});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    session_->Message("command", "[title=\"^other$\"] focus; " + std::string(c.command));
    // sway paints the new layout once the windows have answered: each case moves the
    // focused window's own frame but the first, which keeps the opened window's.
    Rect frame;
    ASSERT_TRUE(testsupport::WaitFor([&] {
      frame = Painted({FocusedColour});
      return &c == cases || frame.x != before.x || frame.y != before.y || frame.width != before.width ||
             frame.height != before.height;
    }));
    before = frame;
    frame = Painted(c.colours);
    std::string path;
    int status = -1;
    path = session_->Run({SHOT_EXE, "--area", "window", "--format", "png"}, &status);
    while (!path.empty() && path.back() == '\n') path.pop_back();
    ASSERT_EQ(status, 0);
    EXPECT_EQ(testsupport::FirstDifference(testsupport::DecodeImageFile(path), Reference(frame)), "")
        << "painted frame at " << frame.x << "," << frame.y << " " << frame.width << "x" << frame.height;
  }
}

}  // namespace
