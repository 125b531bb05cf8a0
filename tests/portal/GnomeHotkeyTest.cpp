// The window program's hotkey on GNOME 48, wired as the program wires it, on a headless
// GNOME session with its real portal: Start binds the window's combination through
// GlobalShortcuts, GNOME asks its user in its "Add Keyboard Shortcuts" dialog, and the test
// answers that dialog as a user would, with the pointer (mutter's remote input). Accepted,
// the field shows the key GNOME reports and a press of it on the keyboard saves the
// desktop; cancelled, the field is refused with how to bind vantora-shot instead.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <memory>

#include "platform/portal/AppRegistration.h"
#include "platform/portal/PortalTexts.h"
#include "tests/support/portal/GnomeSession.h"
#include "tests/support/portal/PortalSession.h"
#include "tests/support/Decoders.h"
#include "tests/support/TempDir.h"
#include "tests/support/qt/ProgramWindow.h"
#include "tests/support/qt/QtWait.h"
#include "ui/design/WindowTexts.h"

namespace {

namespace fs = std::filesystem;

constexpr int Width = 800, Height = 600;
// The desktop's known colours (tests/support/portal/gnome-session.sh): its background, and the
// shell's top bar.
using Colour = std::array<int, 3>;
constexpr Colour Background{0x1f, 0x6a, 0x3c};
constexpr Colour TopBar{0, 0, 0};

Colour At(const testsupport::RGBImage& picture, int x, int y) {
  const std::uint8_t* pixel = picture.At(x, y);
  return {pixel[0], pixel[1], pixel[2]};
}

// X keysyms of Ctrl+Shift+W.
constexpr std::uint32_t ControlL = 0xffe3, ShiftL = 0xffe1, KeyW = 0x0077;

// The dialog's buttons: Cancel at the left of its header, Add at the right.
struct Point {
  double x, y;
};
Point CancelButton(const portaltest::ShellWindow& dialog) { return {dialog.x + 50.0, dialog.y + 22.0}; }
Point AddButton(const portaltest::ShellWindow& dialog) { return {dialog.x + dialog.width - 40.0, dialog.y + 22.0}; }

// The window program's desktop entry, installed where the session looks for applications
// (made before the session, which may make this process another user: readable by all).
struct ProgramEntry {
  ProgramEntry() {
    portaltest::InstallDesktopEntry(dir.Path());
    ::chmod(dir.Path().c_str(), 0755);
  }
  testsupport::TempDir dir;
};

// GNOME with the program on it, saving PNG files of the desktop into `out`, and the user's
// pointer and keyboard.
struct GnomeWithProgram {
  GnomeWithProgram() {
    // The program names itself to the portal; GNOME keeps its screenshot permission under
    // that name, allowed as after the user's first yes.
    session.AllowScreenshots(portal::AppId);
    fs::create_directories(out);
  }
  // Checks the program's roads, then presses Start with Ctrl+Shift+W in the window's fields.
  void StartWithCtrlShiftW() {
    program = std::make_unique<uitest::ProgramWindow>(uitest::WaylandSessionOn(session.WaylandDisplay().c_str()));
    ASSERT_EQ(program->desktop.Road().Name(), "portal");
    ASSERT_EQ(program->desktop.Road().hotkey, road::THotkeyBinder::PortalShortcuts)
        << "the portal offers no GlobalShortcuts here";
    program->SaveInto(out, output::ofPNG);
    program->StartWithCtrlShiftW(app::caDesktop);
  }
  // Waits for GNOME's dialog (the only window on the desktop) while the program waits for
  // its answer; the field says it waits meanwhile, neither bound nor refused.
  void WaitForDialog() {
    std::vector<portaltest::ShellWindow> windows;
    ui::MainWindow& window = program->window;
    const QString waiting = QString::fromStdString(ui::texts::HotkeyWaiting.Str());
    const auto settled = [&] { return !window.HotkeyToolTip().isEmpty() && window.HotkeyToolTip() != waiting; };
    ASSERT_TRUE(qtwait::WaitUntil([&] { return !(windows = session.Windows()).empty() || settled(); }, 30000))
        << "GNOME showed no dialog" << session.Logs();
    ASSERT_FALSE(windows.empty()) << "the field settled without GNOME's dialog: "
                                  << window.HotkeyToolTip().toStdString() << session.Logs();
    ASSERT_EQ(windows.size(), 1u) << windows[1].title;
    EXPECT_FALSE(window.HotkeyRefusedShown());
    EXPECT_EQ(window.HotkeyToolTip(), waiting) << "the field does not say it waits for GNOME's answer";
  }
  // Clicks the dialog's button until the dialog is gone. The dialog is looked up before each
  // click: it is placed a moment after it appears, and may not take a click at once.
  void ClickUntilTheDialogCloses(Point (*button)(const portaltest::ShellWindow&)) {
    for (int click = 0; click < 10; ++click) {
      const std::vector<portaltest::ShellWindow> windows = session.Windows();
      if (windows.empty()) return;
      const portaltest::ShellWindow& dialog = windows.front();
      if (dialog.width > 0 && (dialog.x > 0 || dialog.y > 0)) {  // placed (centred, never at 0,0)
        const Point at = button(dialog);
        user.Click(at.x, at.y);
      }
      if (qtwait::WaitUntil([&] { return session.Windows().empty(); }, 2000)) return;
    }
    FAIL() << "the dialog did not close";
  }

  const ProgramEntry entry;
  portaltest::GnomeSession session{Width, Height, entry.dir.Path()};
  const dbus::TBus bus = session.Connect();  // this process's session bus is now GNOME's
  const portaltest::RemoteInput user{bus};
  testsupport::TempDir dir;
  const std::string out = dir.File("out");
  std::unique_ptr<uitest::ProgramWindow> program;
};

TEST(GnomeHotkey, AcceptedInGnomesDialogTheKeyIsShownAndItsPressSavesTheDesktop) {
  const std::string missing = portaltest::GnomeShortcutsMissing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  GnomeWithProgram gnome;
  ASSERT_NO_FATAL_FAILURE(gnome.StartWithCtrlShiftW());
  ASSERT_NO_FATAL_FAILURE(gnome.WaitForDialog());

  ASSERT_NO_FATAL_FAILURE(gnome.ClickUntilTheDialogCloses(AddButton));
  // GNOME names the key its way ("Press <Shift><Control>w").
  ui::MainWindow& window = gnome.program->window;
  ASSERT_TRUE(qtwait::WaitUntil([&] { return window.HotkeyToolTip().contains(QStringLiteral("<Shift><Control>w")); },
                                20000))
      << window.HotkeyToolTip().toStdString() << gnome.session.Logs();
  EXPECT_FALSE(window.HotkeyRefusedShown());

  gnome.user.PressKeys({ControlL, ShiftL, KeyW});
  const std::string saved = gnome.out + "/1-.png";
  // A press is handled whole on this thread, between two looks: a file there is complete.
  ASSERT_TRUE(qtwait::WaitUntil([&] { return fs::exists(saved); }, 30000)) << "the press saved nothing";
  const testsupport::RGBImage picture = testsupport::DecodeImageFile(saved);
  ASSERT_EQ(picture.width, Width);
  ASSERT_EQ(picture.height, Height);
  // The background below, the shell's black bar above: the desktop, the right way up.
  EXPECT_EQ(At(picture, 10, Height - 10), Background);
  EXPECT_EQ(At(picture, Width - 10, Height / 2), Background);
  EXPECT_EQ(At(picture, Width * 3 / 4, 4), TopBar);
}

TEST(GnomeHotkey, CancelledInGnomesDialogTheFieldIsRefusedWithHowToBindTheCommand) {
  const std::string missing = portaltest::GnomeShortcutsMissing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  GnomeWithProgram gnome;
  ASSERT_NO_FATAL_FAILURE(gnome.StartWithCtrlShiftW());
  ASSERT_NO_FATAL_FAILURE(gnome.WaitForDialog());

  ASSERT_NO_FATAL_FAILURE(gnome.ClickUntilTheDialogCloses(CancelButton));
  ui::MainWindow& window = gnome.program->window;
  ASSERT_TRUE(qtwait::WaitUntil([&] { return window.HotkeyRefusedShown(); }, 20000))
      << window.HotkeyToolTip().toStdString() << gnome.session.Logs();
  EXPECT_EQ(window.HotkeyToolTip().toStdString(), std::string(portal::HotkeyRefusedText));
}

}  // namespace
