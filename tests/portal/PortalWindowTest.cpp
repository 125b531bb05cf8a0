// The Qt window on the portal road, wired as the program wires it, against the real
// portal frontend with our fake backend: Start binds the hotkey through GlobalShortcuts
// with the window's combination, the field shows the key the desktop reports (also when
// it changes it later), a press of the shortcut saves the desktop, and a refusal marks
// the field with how to bind vantora-shot instead.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "output/SaveBitmap.h"
#include "platform/portal/PortalTexts.h"
#include "tests/support/portal/PortalSession.h"
#include "tests/support/Decoders.h"
#include "tests/support/TempDir.h"
#include "tests/support/qt/ProgramWindow.h"
#include "tests/support/qt/QtWait.h"

namespace {

QString U(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

struct PortalWindow {
  // A Wayland session whose bus has the portal and nothing else: the program takes the
  // portal road as main wires it.
  explicit PortalWindow(const portaltest::PortalSessionOptions& options)
      : session(Started(picture, options)),
        program(uitest::WaylandSessionOn("wayland-vantora-none", session->Address().c_str())) {
    // The whole desktop, as PNG, into a folder of the test's.
    std::filesystem::create_directories(out);
    program.SaveInto(out, output::ofPNG);
    program.window.controls().radioArea->SetItemIndex(app::caDesktop);
  }

  static std::unique_ptr<portaltest::PortalSession> Started(const std::string& picture,
                                                            const portaltest::PortalSessionOptions& options) {
    output::SaveBitmap(*testsupport::NewPatternBitmap(64, 48, gfx::pf24bit, 5), picture);
    return std::make_unique<portaltest::PortalSession>(picture, options);
  }

  QString ToolTip() const { return program.window.controls().edtHot->toolTip(); }

  testsupport::TempDir dir;
  std::string picture = dir.File("desktop.png");
  std::string out = dir.File("out");
  std::unique_ptr<portaltest::PortalSession> session;
  uitest::ProgramWindow program;
};

TEST(PortalWindow, StartBindsTheHotkeyAndAPressOfTheShortcutSavesTheDesktop) {
  PortalWindow w({});
  ASSERT_EQ(w.program.desktop.Road().Name(), "portal") << "the portal was not found on the session bus";
  const auto& c = w.program.window.controls();
  c.chkCtrl->setChecked(true);  // Ctrl with the field's key
  c.chkShift->setChecked(false);
  c.chkAlt->setChecked(false);
  c.chkWin->setChecked(false);
  c.edtHot->setText(QStringLiteral("q"));
  QTest::mouseClick(c.btnStart, Qt::LeftButton);

  // The window waits for nothing: the answer arrives through the event loop.
  ASSERT_TRUE(qtwait::WaitUntil([&] { return w.ToolTip().contains(QStringLiteral("CTRL+q")); }, 20000));
  EXPECT_FALSE(w.program.window.HotkeyRefusedShown());
  EXPECT_EQ(w.session->BackendStatus().preferredTrigger, "CTRL+q");

  w.session->Press();
  const std::string saved = w.out + "/1-.png";
  ASSERT_TRUE(qtwait::WaitUntil([&] { return std::filesystem::exists(saved); }, 20000));
  ASSERT_TRUE(qtwait::WaitUntil([&] { return w.session->BackendStatus().shots == 1u; }, 5000));
  EXPECT_EQ(testsupport::DecodePNG(testsupport::ReadFile(saved)).pixels,
            testsupport::DecodePNG(testsupport::ReadFile(w.picture)).pixels);

  // The desktop settles on another key later: the tooltip follows.
  w.session->ChangeTrigger("Ctrl+Alt+P");
  ASSERT_TRUE(qtwait::WaitUntil([&] { return w.ToolTip().contains(QStringLiteral("Ctrl+Alt+P")); }, 20000));
}

TEST(PortalWindow, ARefusedBindingMarksTheFieldWithHowToBindTheCommand) {
  PortalWindow w({.refuseBindings = true});
  ASSERT_EQ(w.program.desktop.Road().Name(), "portal");
  QTest::mouseClick(w.program.window.controls().btnStart, Qt::LeftButton);
  ASSERT_TRUE(qtwait::WaitUntil([&] { return w.program.window.HotkeyRefusedShown(); }, 20000));
  EXPECT_EQ(w.ToolTip(), U(portal::HotkeyRefusedText));
  EXPECT_TRUE(w.ToolTip().contains(QStringLiteral("vantora-shot")));
}

TEST(PortalWindow, WithoutGlobalShortcutsTheFieldSaysHowToBindTheCommand) {
  PortalWindow w({.globalShortcuts = false});
  ASSERT_EQ(w.program.desktop.Road().Name(), "portal");
  QTest::mouseClick(w.program.window.controls().btnStart, Qt::LeftButton);
  EXPECT_TRUE(w.program.window.HotkeyRefusedShown());
  EXPECT_EQ(w.ToolTip(), U(portal::HotkeyUnavailableText));
}

}  // namespace
