// The road table: which road a session takes, from its environment and the probes'
// answers, over the program's rows and over rows of a test's own; and the lines and
// desktops the chosen road is wired with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/null/NullDesktop.h"
#include "platform/road/RoadDesktops.h"
#include "platform/road/Roads.h"
#include "tests/support/FakePorts.h"
#include "tests/support/TempDir.h"
#include "text/Catalogue.h"
#include "text/Language.h"

namespace {

using road::THotkeyBinder;
using road::TProgram;
using road::TRefusal;
using road::TRoad;

// Probes that answer from a string, one character per row of the table and then the
// portal's shortcuts: '1' yes, '0' no, '-' a probe the choice must not ask; each is asked
// at most once.
class TableProbes : public road::IRoadProbes {
 public:
  TableProbes(std::span<const road::TRoadRow> rows, const char* answers) : rows_(rows), answers_(answers) {}
  bool Answers(const road::TRoadRow& row) override {
    return Ask(static_cast<std::size_t>(&row - rows_.data()), row.name);
  }
  bool PortalShortcuts() override { return Ask(rows_.size(), "the portal's shortcuts"); }

 private:
  bool Ask(std::size_t probe, const std::string& name) {
    EXPECT_NE(answers_.at(probe), '-') << name << " was asked";
    EXPECT_EQ(asked_[probe]++, 0) << name << " was asked twice";
    return answers_.at(probe) == '1';
  }
  std::span<const road::TRoadRow> rows_;
  std::string answers_;
  std::map<std::size_t, int> asked_;
};

road::TSessionEnvironment Session(const char* display, const char* type, const char* forced = nullptr) {
  road::TSessionEnvironment environment;
  environment.Set("WAYLAND_DISPLAY", display);
  environment.Set("XDG_SESSION_TYPE", type);
  environment.Set("VANTORA_DESKTOP", forced);
  return environment;
}

TEST(RoadTable, EachSessionAndAnswersTakeOneRoad) {
  constexpr THotkeyBinder Grab = THotkeyBinder::X11Grab, Shortcuts = THotkeyBinder::PortalShortcuts,
                          Help = THotkeyBinder::Refused, NoKey = THotkeyBinder::None;
  constexpr TRefusal Taken = TRefusal::None, Unavailable = TRefusal::ForcedUnavailable,
                     Unknown = TRefusal::UnknownForced;
  struct Case {
    const char* display;  // WAYLAND_DISPLAY
    const char* type;     // XDG_SESSION_TYPE
    const char* forced;   // VANTORA_DESKTOP
    TProgram program;
    const char* answers;  // x11, kwin, wlroots, portal; the portal's shortcuts
    const char* road;     // the road's name ("": refused)
    THotkeyBinder hotkey;
    TRefusal refusal;
  };
  constexpr TProgram W = TProgram::Window, S = TProgram::Shot;
  const Case cases[] = {
      // An X11 session (a Wayland display named beside it does not count) probes no Wayland road.
      {nullptr, "x11", nullptr, W, "1----", "x11", Grab, Taken},
      {"wayland-0", "x11", nullptr, W, "1----", "x11", Grab, Taken},
      {nullptr, nullptr, nullptr, W, "1----", "x11", Grab, Taken},
      {"", "tty", nullptr, S, "1----", "x11", NoKey, Taken},
      // KWin captures; the portal's shortcuts bind the key where they are, else the field
      // says how to bind vantora-shot.
      {"wayland-0", "wayland", nullptr, W, "-1--1", "kwin", Shortcuts, Taken},
      {"wayland-0", nullptr, nullptr, W, "-1--0", "kwin", Help, Taken},
      {nullptr, "wayland", nullptr, W, "-1--0", "kwin", Help, Taken},
      // A program without a hotkey never asks about the portal, where a compositor captures.
      {"wayland-0", "wayland", nullptr, S, "-1---", "kwin", NoKey, Taken},
      {"wayland-0", "wayland", nullptr, W, "-01-1", "wlroots", Shortcuts, Taken},
      {"wayland-0", "wayland", nullptr, W, "-01-0", "wlroots", Help, Taken},
      {"wayland-0", "wayland", nullptr, S, "-01--", "wlroots", NoKey, Taken},
      // The portal alone does both where no compositor road answers.
      {"wayland-0", "wayland", nullptr, W, "-0011", "portal", Shortcuts, Taken},
      {"wayland-0", "wayland", nullptr, W, "-0010", "portal", Help, Taken},
      {"wayland-0", "wayland", nullptr, S, "-001-", "portal", NoKey, Taken},
      // Nothing answers: XWayland.
      {"wayland-0", "wayland", nullptr, W, "1000-", "x11", Grab, Taken},
      {"wayland-0", "wayland", nullptr, S, "1000-", "x11", NoKey, Taken},
      // A forced road is probed whatever the session, and only that one.
      {"wayland-0", "wayland", "x11", W, "1----", "x11", Grab, Taken},
      {nullptr, "x11", "x11", S, "1----", "x11", NoKey, Taken},
      {nullptr, "x11", "kwin", W, "-1--1", "kwin", Shortcuts, Taken},
      {"wayland-0", "wayland", "kwin", W, "-0---", "", NoKey, Unavailable},
      {"wayland-0", "wayland", "wlroots", W, "--1-0", "wlroots", Help, Taken},
      {"wayland-0", "wayland", "wlroots", S, "--0--", "", NoKey, Unavailable},
      {"wayland-0", "wayland", "portal", W, "---11", "portal", Shortcuts, Taken},
      {nullptr, "x11", "portal", S, "---0-", "", NoKey, Unavailable},
      {"wayland-0", "wayland", "", W, "-1--1", "kwin", Shortcuts, Taken},  // empty: not forced
      {"wayland-0", "wayland", "gnome", W, "-----", "", NoKey, Unknown},
      {nullptr, nullptr, "KWin", S, "-----", "", NoKey, Unknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.display ? c.display : "-") + " " + (c.type ? c.type : "-") + " forced " +
                 (c.forced ? c.forced : "-") + (c.program == W ? " window " : " shot ") + c.answers);
    TableProbes probes(road::Roads, c.answers);
    const TRoad chosen = road::ChooseRoad(Session(c.display, c.type, c.forced), road::Roads, probes, c.program);
    EXPECT_EQ(chosen.Name(), c.road);
    EXPECT_EQ(chosen.hotkey, c.hotkey);
    EXPECT_EQ(chosen.refusal, c.refusal);
  }
}

// A table of a test's own: a new road is a row, probed in its place, forced by its name
// and listed among the names.
TEST(RoadTable, ARowOfItsOwnIsProbedInItsPlaceAndForcedByItsName) {
  const road::TRoadRow rows[] = {
      {"first", true, road::THotkeyWay::PortalShortcuts, nullptr, nullptr},
      {"display", false, road::THotkeyWay::X11Grab, nullptr, nullptr},
      {"second", true, road::THotkeyWay::X11Grab, nullptr, nullptr},
  };
  struct Case {
    const char* forced;
    const char* answers;  // first, display, second; the portal's shortcuts
    const char* road;
    THotkeyBinder hotkey;
  };
  for (const Case& c : {Case{nullptr, "0-1-", "second", THotkeyBinder::X11Grab},
                        Case{nullptr, "1--0", "first", THotkeyBinder::Refused},
                        Case{nullptr, "010-", "display", THotkeyBinder::X11Grab},
                        Case{"second", "--1-", "second", THotkeyBinder::X11Grab},
                        Case{"display", "-1--", "display", THotkeyBinder::X11Grab}}) {
    SCOPED_TRACE(std::string(c.forced ? c.forced : "-") + " " + c.answers);
    TableProbes probes(rows, c.answers);
    const TRoad chosen = road::ChooseRoad(Session("wayland-0", "wayland", c.forced), rows, probes, TProgram::Window);
    EXPECT_EQ(chosen.Name(), c.road);
    EXPECT_EQ(chosen.hotkey, c.hotkey);
  }
  const text::LanguageScope english("en");
  EXPECT_EQ(road::ForcedRoadNames(rows), "first, display or second");
  EXPECT_EQ(road::ForcedRoadNames(road::Roads), "x11, kwin, wlroots or portal");
}

// The program's desktops with the real probes, on an environment with no session bus and
// no compositor: every Wayland road is absent. The window's own portal and X display stand
// in as none and a fake desktop.
class NoDesktopRoads : public road::TRoadDesktops {
 public:
  using TRoadDesktops::TRoadDesktops;
  app::IDesktop* PortalDesktop() override { return nullptr; }
  app::IDesktop& X11Desktop() override { return x11_; }
  testsupport::FakeDesktop x11_;
};

// The environment names a bus nobody listens on.
road::TSessionEnvironment WithoutBus(road::TSessionEnvironment environment, const testsupport::TempDir& dir) {
  environment.Set("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + dir.File("no-bus")).c_str());
  return environment;
}

TEST(RoadLines, AForcedRoadThatCannotStartOrIsNoRoadIsRefusedWithOneLine) {
  const text::LanguageScope english("en");
  const testsupport::TempDir dir;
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
    const road::TSessionEnvironment environment = WithoutBus(Session("wayland-vantora-none", nullptr, c.forced), dir);
    NoDesktopRoads desktops(environment);
    std::string refusal = "wired";
    try {
      desktops.Wire(desktops.Choose(TProgram::Shot));
    } catch (const road::ERoadRefused& e) {
      refusal = e.what();
    }
    EXPECT_EQ(refusal, c.line) << c.forced;
  }
}

TEST(RoadLines, OnlyAWaylandSessionWithoutARoadSaysItSeesX11WindowsOnly) {
  const text::LanguageScope english("en");
  const testsupport::TempDir dir;
  struct Case {
    const char* display;
    const char* type;
    bool line;
  };
  for (const Case& c : {Case{"wayland-vantora-none", nullptr, true}, Case{nullptr, "wayland", true},
                        Case{"wayland-vantora-none", "x11", false}, Case{nullptr, nullptr, false},
                        Case{nullptr, "tty", false}}) {
    NoDesktopRoads desktops(WithoutBus(Session(c.display, c.type), dir));
    const TRoad chosen = desktops.Choose(TProgram::Window);
    EXPECT_EQ(chosen.Name(), "x11");
    desktops.Wire(chosen);
    const std::string line = desktops.StartLine(chosen);
    EXPECT_EQ(!line.empty(), c.line) << (c.display ? c.display : "-") << " " << (c.type ? c.type : "-");
    if (c.line) {
      EXPECT_EQ(line.find('\n'), std::string::npos);
      EXPECT_NE(line.find("X11 windows"), std::string::npos) << line;
    }
  }
}

// A compositor-like row of a test's own, wired: it captures with its own desktop, the
// hotkey comes from the portal where it binds one (and the line says so), else from the
// capturing desktop, which says how to bind vantora-shot.
class OwnRowDesktops : public road::TRoadDesktops {
 public:
  OwnRowDesktops(const road::TSessionEnvironment& environment, bool portalHotkey)
      : TRoadDesktops(environment), portalHotkey_(portalHotkey) {}
  app::IDesktop* PortalDesktop() override { return nullptr; }
  app::IDesktop& X11Desktop() override { return x11; }
  testsupport::FakeDesktop x11, portalHotkey;

 protected:
  app::IDesktop* PortalHotkey() override { return portalHotkey_ ? &portalHotkey : nullptr; }

 private:
  bool portalHotkey_;
};

testsupport::FakeDesktop* compositorDesktop = nullptr;  // the row's desktop, as its probe opened it

bool ProbeCompositor(road::TRoadDesktops&, road::TOpenedRoad& opened) {
  auto desktop = std::make_unique<testsupport::FakeDesktop>();
  compositorDesktop = desktop.get();
  opened.desktop = std::move(desktop);
  opened.line = "the compositor captures";
  opened.portalHotkeyLine = "the compositor captures; the portal binds the key";
  return true;
}
app::IDesktop& CompositorCaptures(road::TRoadDesktops&, road::TOpenedRoad& opened) { return *opened.desktop; }

TEST(RoadLines, TheHotkeyAndTheLineFollowWhetherThePortalBindsTheKey) {
  const testsupport::TempDir dir;
  const road::TRoadRow rows[] = {
      {"compositor", true, road::THotkeyWay::PortalShortcuts, ProbeCompositor, CompositorCaptures},
  };
  for (const bool portal : {true, false}) {
    SCOPED_TRACE(portal ? "the portal binds" : "no portal shortcuts");
    OwnRowDesktops desktops(WithoutBus(Session("wayland-0", "wayland"), dir), portal);
    const TRoad chosen = road::ChooseRoad(desktops.Environment(), rows, desktops, TProgram::Window);
    app::IDesktop& wired = desktops.Wire(chosen);
    EXPECT_EQ(desktops.StartLine(chosen), portal ? "the compositor captures; the portal binds the key"
                                                 : "the compositor captures");
    wired.RegisterHotKey(1, app::ModifierControl, 'W');
    wired.GetForegroundWindow();
    testsupport::FakeDesktop& hotkeys = portal ? desktops.portalHotkey : *compositorDesktop;
    EXPECT_EQ(hotkeys.registerCalls.size(), 1u);
    EXPECT_EQ(compositorDesktop->calls.back(), "GetForegroundWindow");
    EXPECT_TRUE(desktops.x11.calls.empty());
  }
}

TEST(Session, WaylandOnlyWhereTheSessionIsNotAnX11One) {
  struct Case {
    const char *display, *type;
    bool wayland;
  };
  for (const Case& c : {Case{"wayland-0", nullptr, true}, Case{nullptr, "wayland", true}, Case{"wayland-1", "x11", false},
                        Case{"", nullptr, false}, Case{nullptr, nullptr, false}, Case{nullptr, "tty", false}}) {
    EXPECT_EQ(road::IsWaylandSession(Session(c.display, c.type)), c.wayland)
        << (c.display ? c.display : "-") << " " << (c.type ? c.type : "-");
  }
}

}  // namespace
