// The window program's hotkey road on KDE Plasma, wired as the program wires it: a real
// KWin captures, the real portal frontend on KWin's session bus binds the hotkey through
// GlobalShortcuts, served by Plasma's own backend or by our fake (which can press the
// shortcut and report what it was asked). Start binds the window's combination; each
// press of the shortcut saves KWin's own picture of the area the window asks for.
#include <gtest/gtest.h>

#include <systemd/sd-bus.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "app/ApplicationErrors.h"
#include "app/ports/ScreenReadError.h"
#include "output/SaveBitmap.h"
#include "platform/portal/GlobalShortcuts.h"
#include "platform/portal/PortalTexts.h"
#include "tests/kwin/KWinPictures.h"
#include "tests/support/kwin/KWinSession.h"
#include "tests/support/portal/PortalSession.h"
#include "tests/support/TempDir.h"
#include "tests/support/qt/ModalHelper.h"
#include "tests/support/qt/ProgramWindow.h"
#include "tests/support/qt/QtWait.h"
#include "tests/support/wayland/TestWindowPixels.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::RGBImage;

// A KWin session with the test window open and a portal on its bus (`picture`: what a fake
// backend's screenshot gives), KWin's own picture of the window's frame taken first (the
// window's arrival has settled by then), and the program on it: its road KWin's, its hotkey
// the portal's, saving PNG files into `out`. With `kwinOptions` that need no ScreenShot2,
// a KWin without it serves too: then there is no frame, and the program captures through
// the portal, as it would on such a Plasma.
struct KWinWithPortal {
  KWinWithPortal(const std::string& picture, portaltest::PortalSessionOptions options,
                 const kwintest::KWinSessionOptions& kwinOptions = {})
      : session(kwinOptions), portal(OpenWindowAndPortal(session, picture, options)) {}
  static portaltest::PortalSession OpenWindowAndPortal(kwintest::KWinSession& session, const std::string& picture,
                                                       portaltest::PortalSessionOptions& options) {
    session.OpenWindow();
    options.busAddress = session.BusAddress();
    return portaltest::PortalSession(picture, options);
  }
  bool KWinCaptures() const { return session.ScreenShotMissing().empty(); }
  // Checks the program's roads and readies its window; fatal failures end the test.
  void StartProgram() {
    if (KWinCaptures()) {
      ASSERT_GT(frame.width, 0) << "KWin's window capture shows no frame of the window's size";
    }
    program = std::make_unique<uitest::ProgramWindow>(uitest::WaylandSessionOn(session.WaylandDisplay().c_str()));
    ASSERT_EQ(program->desktop.Road().Name(), KWinCaptures() ? "kwin" : "portal");
    ASSERT_EQ(program->desktop.Road().hotkey, road::THotkeyBinder::PortalShortcuts) << "the portal was not found on KWin's bus";
    fs::create_directories(out);
    program->SaveInto(out, output::ofPNG);
  }

  kwintest::KWinSession session;
  const portaltest::PortalSession portal;
  const dbus::TBus bus = session.Connect();  // this process's session bus is now KWin's
  const kwin::TScreenShot2 screenShot{bus, 10s};
  const RGBImage frame = KWinCaptures() ? kwintest::SettledFramePicture(screenShot) : RGBImage{};
  testsupport::TempDir dir;
  const std::string out = dir.File("out");
  std::unique_ptr<uitest::ProgramWindow> program;
};

// Start with Ctrl+Shift+W in the window's fields; Plasma's portal registers it with
// kglobalaccel, and the field shows the key as Plasma names it.
void StartWithCtrlShiftW(KWinWithPortal& kwin, app::CaptureArea area) {
  kwin.program->StartWithCtrlShiftW(area);
  const auto& c = kwin.program->window.controls();
  ASSERT_TRUE(qtwait::WaitUntil([&] { return c.edtHot->toolTip().contains(QStringLiteral("Ctrl+Shift+W")); }, 20000))
      << c.edtHot->toolTip().toStdString();
  EXPECT_FALSE(kwin.program->window.HotkeyRefusedShown());
}

// The program's shortcut pressed as kglobalaccel delivers a key: invoked on the component
// that holds it (the portal names the component; it is found by the shortcut's id).
void PressThroughKGlobalAccel(const dbus::TBus& bus) {
  dbus::TMessage list = bus.NewMethodCall("org.kde.kglobalaccel", "/kglobalaccel", "org.kde.KGlobalAccel", "allComponents");
  const dbus::TMessage components = bus.Call(list.get(), 10s);
  char** paths = nullptr;
  ASSERT_GE(sd_bus_message_read_strv(components.get(), &paths), 0);
  std::vector<std::string> holding;
  for (char** path = paths; path && *path; ++path) {
    dbus::TMessage ask = bus.NewMethodCall("org.kde.kglobalaccel", *path, "org.kde.kglobalaccel.Component", "shortcutNames");
    const dbus::TMessage names = bus.Call(ask.get(), 10s);
    char** shortcuts = nullptr;
    if (sd_bus_message_read_strv(names.get(), &shortcuts) >= 0) {
      for (char** name = shortcuts; name && *name; ++name) {
        if (std::string_view(*name) == portal::GlobalShortcuts::ShortcutId) holding.emplace_back(*path);
      }
    }
    if (shortcuts) for (char** name = shortcuts; *name; ++name) std::free(*name);
    std::free(shortcuts);
  }
  if (paths) for (char** path = paths; *path; ++path) std::free(*path);
  std::free(paths);
  ASSERT_EQ(holding.size(), 1u) << "kglobalaccel components holding the shortcut";
  dbus::TMessage press = bus.NewMethodCall("org.kde.kglobalaccel", holding.front().c_str(),
                                           "org.kde.kglobalaccel.Component", "invokeShortcut");
  ASSERT_GE(sd_bus_message_append(press.get(), "s", portal::GlobalShortcuts::ShortcutId), 0);
  bus.Call(press.get(), 10s);
}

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

// Plasma's own portal (its backend, with the kglobalaccel KWin runs), wherever KWin starts,
// with ScreenShot2 or without (KWin 6 composites without OpenGL here): Start registers the
// window's combination, the field shows the key as Plasma names it, and a press of it
// (invoked through kglobalaccel, as the key would) reaches the program, which captures the
// client area: KWin saves it, the portal refuses it with its message.
TEST(KWinWindow, PlasmasOwnPortalBindsTheWindowsCombinationAndItsPressReachesTheProgram) {
  std::string unavailable;
  const portaltest::PortalSessionOptions plasma{.plasmaBackend = true};
  kwintest::KWinSessionOptions anyKWin;
  anyKWin.needsScreenShot = false;
  const auto started = kwintest::IfKWinCaptures<KWinWithPortal>(&unavailable, std::string(), plasma, anyKWin);
  if (!started) GTEST_SKIP() << unavailable;
  KWinWithPortal& kwin = *started;
  ASSERT_NO_FATAL_FAILURE(kwin.StartProgram());
  ASSERT_NO_FATAL_FAILURE(StartWithCtrlShiftW(kwin, app::caActiveClient));

  const std::string saved = kwin.out + "/1-.png";
  if (kwin.KWinCaptures()) {
    ASSERT_NO_FATAL_FAILURE(PressThroughKGlobalAccel(kwin.bus));
    EXPECT_TRUE(qtwait::WaitUntil([&] { return fs::exists(saved); }, 20000)) << "the press saved nothing";
    return;  // the picture is the next test's
  }
  std::string shown;
  uitest::WhenModalShows([&](QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) shown = box->text().toStdString();
    modal->close();
  });
  ASSERT_NO_FATAL_FAILURE(PressThroughKGlobalAccel(kwin.bus));
  ASSERT_TRUE(qtwait::WaitUntil([&] { return !shown.empty(); }, 20000)) << "the press showed no message";
  EXPECT_EQ(shown, app::ErrorBoxMessage(app::EScreenReadError(portal::ClientAreaUnavailableText).what()));
  EXPECT_FALSE(fs::exists(saved));
}

// The same on a KWin that captures: the press saves KWin's own picture of the window. Where
// KWin offers no ScreenShot2 there is no picture to compare, and this test says why.
TEST(KWinWindow, PlasmasOwnPortalBindsTheWindowsCombinationAndItsPressSavesTheWindow) {
  std::string unavailable;
  const portaltest::PortalSessionOptions plasma{.plasmaBackend = true};
  const auto started = kwintest::IfKWinCaptures<KWinWithPortal>(&unavailable, std::string(), plasma);
  if (!started) GTEST_SKIP() << unavailable;
  KWinWithPortal& kwin = *started;
  ASSERT_NO_FATAL_FAILURE(kwin.StartProgram());
  ASSERT_NO_FATAL_FAILURE(StartWithCtrlShiftW(kwin, app::caActiveWindow));
  ASSERT_NO_FATAL_FAILURE(PressThroughKGlobalAccel(kwin.bus));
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
  uitest::ProgramWindow program(uitest::WaylandSessionOn(session.WaylandDisplay().c_str()));
  ASSERT_EQ(program.desktop.Road().Name(), "kwin");
  EXPECT_EQ(program.desktop.Road().hotkey, road::THotkeyBinder::Refused);
  QTest::mouseClick(program.window.controls().btnStart, Qt::LeftButton);
  EXPECT_TRUE(program.window.HotkeyRefusedShown());
  EXPECT_EQ(program.window.HotkeyToolTip().toStdString(), std::string(portal::HotkeyUnavailableText));
}

}  // namespace
