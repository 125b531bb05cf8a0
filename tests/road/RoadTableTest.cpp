// The road table: which road a session takes, from its environment and the probes'
// answers, as one table; and the lines of the roads a program refuses, with the desktops
// the rows are wired to.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/null/NullDesktop.h"
#include "platform/road/RoadDesktops.h"
#include "tests/support/TempDir.h"
#include "text/Catalogue.h"
#include "text/Language.h"

namespace {

using road::TCapturer;
using road::THotkeyBinder;
using road::TProgram;
using road::TRoad;
using road::TStartLine;

// Probes that answer from a table row: '1' yes, '0' no, '-' a probe the choice must not
// ask; each is asked at most once.
class TableProbes : public road::IRoadProbes {
 public:
  explicit TableProbes(const char* answers) : answers_(answers) {}
  bool KWin() override { return Ask(0, "KWin"); }
  bool Wlroots() override { return Ask(1, "wlroots"); }
  bool Portal() override { return Ask(2, "the portal"); }
  bool PortalShortcuts() override { return Ask(3, "the portal's shortcuts"); }

 private:
  bool Ask(int probe, const char* name) {
    EXPECT_NE(answers_[probe], '-') << name << " was asked";
    EXPECT_EQ(asked_[probe]++, 0) << name << " was asked twice";
    return answers_[probe] == '1';
  }
  std::string answers_;
  int asked_[4] = {};
};

TEST(RoadTable, EachSessionAndAnswersTakeOneRow) {
  constexpr TCapturer X11 = TCapturer::X11, KWin = TCapturer::KWin, Wlroots = TCapturer::Wlroots,
                      Portal = TCapturer::Portal, NoRoad = TCapturer::Refused;
  constexpr THotkeyBinder Grab = THotkeyBinder::X11Grab, Shortcuts = THotkeyBinder::PortalShortcuts,
                          Help = THotkeyBinder::Refused, NoKey = THotkeyBinder::None;
  constexpr TStartLine NoLine = TStartLine::None, KWinLine = TStartLine::KWin, WlrootsLine = TStartLine::Wlroots,
                       PortalKeyLine = TStartLine::WlrootsPortalHotkey, X11Only = TStartLine::X11WindowsOnly,
                       Unavailable = TStartLine::ForcedUnavailable, Unknown = TStartLine::UnknownForced;
  struct Case {
    const char* display;  // WAYLAND_DISPLAY
    const char* type;     // XDG_SESSION_TYPE
    const char* forced;   // VANTORA_DESKTOP
    TProgram program;
    const char* answers;  // KWin, wlroots, portal, its shortcuts
    TRoad road;
  };
  constexpr TProgram W = TProgram::Window, S = TProgram::Shot;
  const Case cases[] = {
      // An X11 session (a Wayland display named beside it does not count) asks nothing.
      {nullptr, "x11", nullptr, W, "----", {X11, Grab, NoLine}},
      {"wayland-0", "x11", nullptr, W, "----", {X11, Grab, NoLine}},
      {nullptr, nullptr, nullptr, W, "----", {X11, Grab, NoLine}},
      {"", "tty", nullptr, S, "----", {X11, NoKey, NoLine}},
      // KWin captures; the portal's shortcuts bind the key where they are, else the field
      // says how to bind vantora-shot.
      {"wayland-0", "wayland", nullptr, W, "1-11", {KWin, Shortcuts, KWinLine}},
      {"wayland-0", nullptr, nullptr, W, "1-10", {KWin, Help, KWinLine}},
      {nullptr, "wayland", nullptr, W, "1-0-", {KWin, Help, KWinLine}},
      {"wayland-0", "wayland", nullptr, S, "1---", {KWin, NoKey, KWinLine}},
      // wlroots captures; its line says which way the key binds.
      {"wayland-0", "wayland", nullptr, W, "0111", {Wlroots, Shortcuts, PortalKeyLine}},
      {"wayland-0", "wayland", nullptr, W, "0110", {Wlroots, Help, WlrootsLine}},
      {"wayland-0", "wayland", nullptr, W, "010-", {Wlroots, Help, WlrootsLine}},
      {"wayland-0", "wayland", nullptr, S, "01--", {Wlroots, NoKey, WlrootsLine}},
      // The portal alone does both where no compositor road answers.
      {"wayland-0", "wayland", nullptr, W, "0011", {Portal, Shortcuts, NoLine}},
      {"wayland-0", "wayland", nullptr, W, "0010", {Portal, Help, NoLine}},
      {"wayland-0", "wayland", nullptr, S, "001-", {Portal, NoKey, NoLine}},
      // Nothing answers: XWayland, which sees X11 windows only.
      {"wayland-0", "wayland", nullptr, W, "000-", {X11, Grab, X11Only}},
      {"wayland-0", "wayland", nullptr, S, "000-", {X11, NoKey, X11Only}},
      // A forced road is probed whatever the session, and only that one.
      {"wayland-0", "wayland", "x11", W, "----", {X11, Grab, X11Only}},
      {nullptr, "x11", "x11", S, "----", {X11, NoKey, NoLine}},
      {nullptr, "x11", "kwin", W, "1-11", {KWin, Shortcuts, KWinLine}},
      {"wayland-0", "wayland", "kwin", W, "0---", {NoRoad, NoKey, Unavailable}},
      {"wayland-0", "wayland", "wlroots", W, "-10-", {Wlroots, Help, WlrootsLine}},
      {"wayland-0", "wayland", "wlroots", S, "-0--", {NoRoad, NoKey, Unavailable}},
      {"wayland-0", "wayland", "portal", W, "--11", {Portal, Shortcuts, NoLine}},
      {nullptr, "x11", "portal", S, "--0-", {NoRoad, NoKey, Unavailable}},
      {"wayland-0", "wayland", "", W, "1-11", {KWin, Shortcuts, KWinLine}},  // empty: not forced
      {"wayland-0", "wayland", "gnome", W, "----", {NoRoad, NoKey, Unknown}},
      {nullptr, nullptr, "KWin", S, "----", {NoRoad, NoKey, Unknown}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.display ? c.display : "-") + " " + (c.type ? c.type : "-") + " forced " +
                 (c.forced ? c.forced : "-") + (c.program == W ? " window " : " shot ") + c.answers);
    road::TSessionEnvironment environment;
    environment.waylandDisplay = c.display, environment.sessionType = c.type, environment.forcedRoad = c.forced;
    TableProbes probes(c.answers);
    const TRoad chosen = road::ChooseRoad(environment, probes, c.program);
    EXPECT_EQ(chosen.capturer, c.road.capturer);
    EXPECT_EQ(chosen.hotkey, c.road.hotkey);
    EXPECT_EQ(chosen.line, c.road.line);
  }
}

// The real probes on a process with no session bus and no compositor: every Wayland road
// is absent. The window's own portal and X display stand in as none and a null desktop.
class NoDesktopRoads : public road::TRoadDesktops {
 public:
  using TRoadDesktops::TRoadDesktops;

 protected:
  app::IDesktop* PortalDesktop() override { return nullptr; }
  bool PortalOffersShortcuts() override { return false; }
  app::IDesktop& X11Desktop() override { return x11_; }

 private:
  nullplatform::NullDesktop x11_;
};

class RoadLines : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (bus) savedBus_ = bus;
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + dir_.File("no-bus")).c_str(), 1);
  }
  void TearDown() override {
    if (savedBus_) setenv("DBUS_SESSION_BUS_ADDRESS", savedBus_->c_str(), 1);
    else unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  // The line Wire refuses the road with, or "wired" where it wires one.
  static std::string Refusal(const road::TSessionEnvironment& environment) {
    NoDesktopRoads desktops(environment);
    try {
      desktops.Wire(road::ChooseRoad(environment, desktops, TProgram::Shot));
    } catch (const road::ERoadRefused& e) {
      return e.what();
    }
    return "wired";
  }
  testsupport::TempDir dir_;
  std::optional<std::string> savedBus_;
};

TEST_F(RoadLines, AForcedRoadThatCannotStartOrIsNoRoadIsRefusedWithOneLine) {
  const text::LanguageScope english("en");
  struct Case {
    const char* forced;
    std::string line;
  };
  const Case cases[] = {
      {"kwin", "VANTORA_DESKTOP=kwin: that backend cannot start in this session"},
      {"wlroots", "VANTORA_DESKTOP=wlroots: that backend cannot start in this session"},
      {"portal", "VANTORA_DESKTOP=portal: that backend cannot start in this session"},
      {"gnome", "VANTORA_DESKTOP=gnome is not a backend; the backends are x11, kwin, wlroots or portal"},
      {"x11", "wired"},
  };
  for (const Case& c : cases) {
    road::TSessionEnvironment environment;
    environment.waylandDisplay = "wayland-vantora-none";
    environment.forcedRoad = c.forced;
    EXPECT_EQ(Refusal(environment), c.line) << c.forced;
  }
}

TEST_F(RoadLines, OnlyAWaylandSessionWithoutARoadSaysItSeesX11WindowsOnly) {
  const text::LanguageScope english("en");
  struct Case {
    const char* display;
    const char* type;
    bool line;
  };
  for (const Case& c : {Case{"wayland-vantora-none", nullptr, true}, Case{nullptr, "wayland", true},
                        Case{"wayland-vantora-none", "x11", false}, Case{nullptr, nullptr, false},
                        Case{nullptr, "tty", false}}) {
    road::TSessionEnvironment environment;
    environment.waylandDisplay = c.display, environment.sessionType = c.type;
    NoDesktopRoads desktops(environment);
    const TRoad chosen = road::ChooseRoad(environment, desktops, TProgram::Window);
    EXPECT_EQ(chosen.capturer, TCapturer::X11);
    desktops.Wire(chosen);
    const std::string line = desktops.StartLine(chosen);
    EXPECT_EQ(!line.empty(), c.line) << (c.display ? c.display : "-") << " " << (c.type ? c.type : "-");
    if (c.line) {
      EXPECT_EQ(line.find('\n'), std::string::npos);
      EXPECT_NE(line.find("X11 windows"), std::string::npos) << line;
    }
  }
}

TEST(Session, WaylandOnlyWhereTheSessionIsNotAnX11One) {
  struct Case {
    const char *display, *type;
    bool wayland;
  };
  for (const Case& c : {Case{"wayland-0", nullptr, true}, Case{nullptr, "wayland", true}, Case{"wayland-1", "x11", false},
                        Case{"", nullptr, false}, Case{nullptr, nullptr, false}, Case{nullptr, "tty", false}}) {
    road::TSessionEnvironment environment;
    environment.waylandDisplay = c.display, environment.sessionType = c.type;
    EXPECT_EQ(road::IsWaylandSession(environment), c.wayland)
        << (c.display ? c.display : "-") << " " << (c.type ? c.type : "-");
  }
}

}  // namespace
