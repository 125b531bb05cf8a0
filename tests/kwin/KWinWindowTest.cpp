// The window program's hotkey road on KDE Plasma, wired as the program wires it: a real
// KWin captures, the real portal frontend on KWin's session bus binds the hotkey through
// GlobalShortcuts, served by Plasma's own backend or by our fake (which can press the
// shortcut and report what it was asked). Start binds the window's combination; each
// press of the shortcut saves KWin's own picture of the area the window asks for.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <memory>

#include "app/ApplicationErrors.h"
#include "output/SaveBitmap.h"
#include "platform/portal/GlobalShortcuts.h"
#include "platform/portal/PortalTexts.h"
#include "tests/kwin/KWinPictures.h"
#include "tests/kwin/KWinSession.h"
#include "tests/portal/PortalSession.h"
#include "tests/support/TempDir.h"
#include "tests/ui/ProgramWindow.h"
#include "tests/ui/QtWait.h"
#include "tests/wayland/TestWindowPixels.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::RGBImage;

// The session as the program sees it on KWin: a Wayland display (the session bus, KWin's,
// is this process's own).
road::TSessionEnvironment KWinEnvironment(const std::string& display) {
  road::TSessionEnvironment environment;
  environment.waylandDisplay = display.c_str();
  environment.sessionType = "wayland";
  return environment;
}

// A KWin session with the test window open and a portal on its bus (`picture`: what a fake
// backend's screenshot gives), KWin's own picture of the window's frame taken first (the
// window's arrival has settled by then), and the program on it: its road KWin's, its hotkey
// the portal's, saving PNG files into `out`.
struct KWinWithPortal {
  KWinWithPortal(const std::string& picture, portaltest::PortalSessionOptions options)
      : portal(OpenWindowAndPortal(session, picture, options)) {}
  static portaltest::PortalSession OpenWindowAndPortal(kwintest::KWinSession& session, const std::string& picture,
                                                       portaltest::PortalSessionOptions& options) {
    session.OpenWindow();
    options.busAddress = session.BusAddress();
    return portaltest::PortalSession(picture, options);
  }
  // Checks the program's roads and readies its window; fatal failures end the test.
  void StartProgram() {
    ASSERT_GT(frame.width, 0) << "KWin's window capture shows no frame of the window's size";
    program = std::make_unique<uitest::ProgramWindow>(KWinEnvironment(session.WaylandDisplay()));
    ASSERT_EQ(program->desktop.Road().capturer, road::TCapturer::KWin);
    ASSERT_EQ(program->desktop.Road().hotkey, road::THotkeyBinder::PortalShortcuts) << "the portal was not found on KWin's bus";
    fs::create_directories(out);
    program->SaveInto(out, output::ofPNG);
  }

  kwintest::KWinSession session{{}};
  const portaltest::PortalSession portal;
  const dbus::TBus bus = session.Connect();  // this process's session bus is now KWin's
  const kwin::TScreenShot2 screenShot{bus, 10s};
  const RGBImage frame = kwintest::SettledFramePicture(screenShot);
  testsupport::TempDir dir;
  const std::string out = dir.File("out");
  std::unique_ptr<uitest::ProgramWindow> program;
};

TEST(KWinWindow, ThePortalShortcutSavesKWinsPictureOfEachAreaPressAfterPress) {
  // The portal's own screenshot is never asked for on this road; the fake needs a picture.
  testsupport::TempDir pictureDir;
  const std::string unused = pictureDir.File("portal-picture.png");
  output::SaveBitmap(*testsupport::NewPatternBitmap(8, 8, gfx::pf24bit, 1), unused);
  std::string unavailable;
  const auto started =
      kwintest::IfKWinCaptures<KWinWithPortal>(&unavailable, unused, portaltest::PortalSessionOptions{});
  if (!started) GTEST_SKIP() << unavailable;
  KWinWithPortal& kwin = *started;
  ASSERT_NO_FATAL_FAILURE(kwin.StartProgram());
  ui::MainWindow& window = kwin.program->window;
  const auto& c = window.controls();
  QTest::mouseClick(c.btnStart, Qt::LeftButton);
  ASSERT_TRUE(qtwait::WaitUntil([&] { return kwin.portal.BackendStatus().bindings == 1u; }, 20000));
  EXPECT_FALSE(window.HotkeyRefusedShown());

  const std::pair<app::CaptureArea, RGBImage> presses[] = {
      {app::caActiveWindow, kwin.frame},
      {app::caActiveClient, kwintest::TestWindowPicture()},
      {app::caDesktop, kwintest::KWinPicture(kwin.screenShot, {0, 0, 1024, 768})},
      {app::caActiveWindow, kwin.frame},
  };
  int number = 0;
  for (const auto& [area, expected] : presses) {
    SCOPED_TRACE("press " + std::to_string(++number));
    c.radioArea->SetItemIndex(area);
    kwin.portal.Press();
    const std::string saved = kwin.out + "/" + std::to_string(number) + "-.png";
    // A press is handled whole on this thread, between two looks: a file there is complete.
    ASSERT_TRUE(qtwait::WaitUntil([&] { return fs::exists(saved); }, 20000));
    EXPECT_EQ(testsupport::FirstDifference(testsupport::DecodeImageFile(saved), expected), "");
  }
  EXPECT_EQ(kwin.portal.BackendStatus().shots, 0u) << "the portal's screenshot was asked for";
}

// Plasma's own portal (Plasma 5.27's backend, with the kglobalaccel KWin runs): Start
// registers the window's combination, the field shows the key as Plasma names it, and a
// press of it (invoked through kglobalaccel, as the key would) saves KWin's own picture.
TEST(KWinWindow, PlasmasOwnPortalBindsTheWindowsCombinationAndItsPressSavesTheWindow) {
  std::string unavailable;
  const portaltest::PortalSessionOptions plasma{.plasmaBackend = true};
  const auto started = kwintest::IfKWinCaptures<KWinWithPortal>(&unavailable, std::string(), plasma);
  if (!started) GTEST_SKIP() << unavailable;
  KWinWithPortal& kwin = *started;
  ASSERT_NO_FATAL_FAILURE(kwin.StartProgram());
  const auto& c = kwin.program->window.controls();
  c.radioArea->SetItemIndex(app::caActiveWindow);
  c.chkCtrl->setChecked(true);
  c.chkShift->setChecked(true);
  c.chkAlt->setChecked(false);
  c.chkWin->setChecked(false);
  c.edtHot->setText(QStringLiteral("w"));
  QTest::mouseClick(c.btnStart, Qt::LeftButton);
  ASSERT_TRUE(qtwait::WaitUntil([&] { return c.edtHot->toolTip().contains(QStringLiteral("Ctrl+Shift+W")); }, 20000));
  EXPECT_FALSE(kwin.program->window.HotkeyRefusedShown());

  // The key as kglobalaccel would deliver it: the shortcut of the portal's session group.
  dbus::TMessage press = kwin.bus.NewMethodCall("org.kde.kglobalaccel", "/component/vantora",
                                                "org.kde.kglobalaccel.Component", "invokeShortcut");
  ASSERT_GE(sd_bus_message_append(press.get(), "s", portal::GlobalShortcuts::ShortcutId), 0);
  kwin.bus.Call(press.get(), 10s);
  const std::string saved = kwin.out + "/1-.png";
  ASSERT_TRUE(qtwait::WaitUntil([&] { return fs::exists(saved); }, 20000));
  EXPECT_EQ(testsupport::FirstDifference(testsupport::DecodeImageFile(saved), kwin.frame), "");
}

// Without a portal on KWin's bus there is no global shortcut to bind: Start marks the field
// refused, its tooltip says how to bind vantora-shot in the desktop's settings, and the
// captures stay KWin's.
TEST(KWinWindow, WithoutThePortalTheFieldSaysHowToBindTheCommand) {
  std::string unavailable;
  const auto started = kwintest::IfKWinCaptures<kwintest::KWinSession>(&unavailable, kwintest::KWinSessionOptions{});
  if (!started) GTEST_SKIP() << unavailable;
  kwintest::KWinSession& session = *started;
  session.Connect();  // this process's session bus is now KWin's
  uitest::ProgramWindow program(KWinEnvironment(session.WaylandDisplay()));
  ASSERT_EQ(program.desktop.Road().capturer, road::TCapturer::KWin);
  EXPECT_EQ(program.desktop.Road().hotkey, road::THotkeyBinder::Refused);
  QTest::mouseClick(program.window.controls().btnStart, Qt::LeftButton);
  EXPECT_TRUE(program.window.HotkeyRefusedShown());
  EXPECT_EQ(program.window.HotkeyToolTip().toStdString(), std::string(portal::HotkeyUnavailableText));
}

}  // namespace
