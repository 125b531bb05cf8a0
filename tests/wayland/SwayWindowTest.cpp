// The window program on a wlroots compositor, wired as main wires it (Qt's offscreen
// platform), on a headless sway with the native test window: the compositor's own road
// captures. Where the session's portal offers global shortcuts (Hyprland's does; the
// choice rests on the portal, not on the compositor's name) the hotkey is bound through
// it and its presses save what the compositor shows; where it offers none, or there is no
// portal, the field is refused and says what to put in sway's config.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "output/SaveBitmap.h"
#include "tests/support/portal/PortalSession.h"
#include "tests/support/Decoders.h"
#include "tests/support/TempDir.h"
#include "tests/support/qt/ProgramWindow.h"
#include "tests/support/qt/QtWait.h"
#include "tests/support/wayland/SwaySession.h"
#include "tests/support/wayland/TestWindowPicture.h"

namespace {

namespace fs = std::filesystem;
using testsupport::RGBImage;

const std::string Title = "テスト窓: sway";

class SwayWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    session_ = new waylandtest::SwaySession(1024, 768);
    session_->OpenWindow({"--title", Title});
  }
  static void TearDownTestSuite() {
    delete session_;
    session_ = nullptr;
  }

  // The sway session with a portal on a private session bus; its fake screenshot (never to
  // be asked for on this road) is a small picture of its own.
  road::TSessionEnvironment StartPortal(std::optional<portaltest::PortalSession>& portal,
                                        const portaltest::PortalSessionOptions& options) {
    const std::string picture = dir_.File("portal-picture.png");
    output::SaveBitmap(*testsupport::NewPatternBitmap(8, 8, gfx::pf24bit, 1), picture);
    portal.emplace(picture, options);
    road::TSessionEnvironment environment = session_->Environment();
    environment.Set("DBUS_SESSION_BUS_ADDRESS", portal->Address().c_str());
    return environment;
  }

  testsupport::TempDir dir_;
  static waylandtest::SwaySession* session_;
};
waylandtest::SwaySession* SwayWindow::session_ = nullptr;

// Without global shortcuts (no portal at all, as on a plain sway; or sway's portal, which
// has none) Start marks the field refused with the line for sway's config, and the road
// still captures the focused window with its title.
TEST_F(SwayWindow, WithoutGlobalShortcutsTheFieldSaysWhatToPutInSwaysConfig) {
  for (const bool portalWithoutShortcuts : {false, true}) {
    SCOPED_TRACE(portalWithoutShortcuts ? "a portal without global shortcuts" : "no portal");
    std::optional<portaltest::PortalSession> portal;
    road::TSessionEnvironment environment = session_->Environment();
    if (portalWithoutShortcuts) {
      environment = StartPortal(portal, {.globalShortcuts = false});
    } else {
      environment.Set("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + dir_.File("no-bus")).c_str());
    }
    uitest::ProgramWindow program(environment);
    ASSERT_EQ(program.desktop.Road().Name(), "wlroots");
    EXPECT_EQ(program.desktop.Road().hotkey, road::THotkeyBinder::Refused);
    // The line at start sends the user to sway's config.
    ASSERT_EQ(program.desktop.Notices().size(), 1u);
    EXPECT_NE(program.desktop.Notices()[0].find("vantora-shot"), std::string::npos) << program.desktop.Notices()[0];
    QTest::mouseClick(program.window.controls().btnStart, Qt::LeftButton);  // Ctrl+Shift+W by default
    EXPECT_TRUE(program.window.HotkeyRefusedShown());
    const std::string tooltip = program.window.HotkeyToolTip().toStdString();
    EXPECT_NE(tooltip.find("bindsym --no-repeat Ctrl+Shift+w exec vantora-shot --area window"), std::string::npos) << tooltip;
    EXPECT_NE(tooltip.find("~/.config/sway/config"), std::string::npos) << tooltip;

    app::IDesktop& desktop = program.desktop.Desktop();
    const app::WindowHandle focused = desktop.GetForegroundWindow();
    ASSERT_NE(focused, app::NoWindow);
    const app::TSurfaceCapture capture = desktop.CaptureSurface(focused, app::TSurface::Client);
    EXPECT_EQ(capture.title, Title);
    ASSERT_NE(capture.bitmap, nullptr);
    const RGBImage got = testsupport::ToRGB(*capture.bitmap);
    EXPECT_EQ(testsupport::FirstDifference(got, testwindow::Picture(got.width, got.height)), "");
  }
}

// A portal offering global shortcuts: Start binds the window's combination through it,
// and press after press saves the compositor's picture of the area asked for (the client
// area is the test window's own pattern, the desktop the whole output), never the
// portal's screenshot.
TEST_F(SwayWindow, WhereThePortalOffersGlobalShortcutsItsPressesSaveWhatTheCompositorShows) {
  std::optional<portaltest::PortalSession> portal;
  uitest::ProgramWindow program(StartPortal(portal, {}));
  ASSERT_EQ(program.desktop.Road().Name(), "wlroots");
  ASSERT_EQ(program.desktop.Road().hotkey, road::THotkeyBinder::PortalShortcuts);
  // The line at start says the portal binds the hotkey, not to bind vantora-shot.
  ASSERT_EQ(program.desktop.Notices().size(), 1u);
  EXPECT_EQ(program.desktop.Notices()[0].find("vantora-shot"), std::string::npos) << program.desktop.Notices()[0];
  const std::string out = dir_.File("out");
  fs::create_directories(out);
  program.SaveInto(out, output::ofPNG);
  const auto& c = program.window.controls();
  QTest::mouseClick(c.btnStart, Qt::LeftButton);
  ASSERT_TRUE(qtwait::WaitUntil([&] { return portal->BackendStatus().bindings == 1u; }, 20000));
  EXPECT_FALSE(program.window.HotkeyRefusedShown());
  EXPECT_EQ(portal->BackendStatus().preferredTrigger, "CTRL+SHIFT+w");

  const app::CaptureArea presses[] = {app::caActiveClient, app::caDesktop};
  int number = 0;
  for (const app::CaptureArea area : presses) {
    SCOPED_TRACE("press " + std::to_string(++number));
    c.radioArea->SetItemIndex(area);
    portal->Press();
    const std::string saved = out + "/" + std::to_string(number) + "-.png";
    // A press is handled whole on this thread, between two looks: a file there is complete.
    ASSERT_TRUE(qtwait::WaitUntil([&] { return fs::exists(saved); }, 20000));
    const RGBImage got = testsupport::DecodePNG(testsupport::ReadFile(saved));
    if (area == app::caActiveClient) {
      EXPECT_EQ(testsupport::FirstDifference(got, testwindow::Picture(got.width, got.height)), "");
      EXPECT_LT(got.width, 1024);
    } else {
      EXPECT_EQ(got.width, 1024);
      EXPECT_EQ(got.height, 768);
    }
  }
  EXPECT_EQ(portal->BackendStatus().shots, 0u) << "the portal's screenshot was asked for";
}

}  // namespace
