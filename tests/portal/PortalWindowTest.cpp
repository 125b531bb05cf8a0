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

#include "app/ApplicationErrors.h"
#include "app/FormHandlers.h"
#include "app/MainForm.h"
#include "output/SaveBitmap.h"
#include "platform/portal/PortalTexts.h"
#include "tests/support/portal/PortalSession.h"
#include "tests/support/Decoders.h"
#include "tests/support/TempDir.h"
#include "tests/support/qt/QtWait.h"
#include "ui/qt/MainWindow.h"
#include "app/HotkeyStateDesktop.h"
#include "ui/qt/QtPortalDesktop.h"
#include "ui/qt/QtShell.h"

namespace {

QString U(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

struct PortalWindow {
  explicit PortalWindow(const portaltest::PortalSessionOptions& options) {
    output::SaveBitmap(*testsupport::NewPatternBitmap(64, 48, gfx::pf24bit, 5), picture);
    session = std::make_unique<portaltest::PortalSession>(picture, options);
    bus.emplace(session->Connect());  // this process's session bus is now the private one
    portal = ui::QtPortalDesktop::Probe(window, *bus);
    if (!portal) return;
    // The hotkey field shows the portal's answers through the port's listener, as main wires it.
    shown = std::make_unique<app::THotkeyStateDesktop>(
        portal->Desktop(), [this](const app::THotkeyOutcome& outcome) { window.ShowHotkeyOutcome(outcome); });
    form = std::make_unique<app::TfrmMain>(window, *shown, shell);
    errors = std::make_unique<app::THandlerErrors>(window, shell, *shown);
    window.SetHandlers(app::HandlersOf(*form), [this](const std::function<void()>& handler) { errors->Run(handler); });
    window.Create();
    window.show();
    // The whole desktop, as PNG, into a folder of the test's.
    std::filesystem::create_directories(out);
    const auto& c = window.controls();
    c.radioArea->SetItemIndex(app::caDesktop);
    c.radioFormat->SetItemIndex(output::ofPNG);
    c.radioSave->SetItemIndex(app::smFolder);
    c.edtDir->setText(QString::fromStdString(out + "/"));
  }
  ~PortalWindow() { window.close(); }

  QString ToolTip() const { return window.controls().edtHot->toolTip(); }

  testsupport::TempDir dir;
  std::string picture = dir.File("desktop.png");
  std::string out = dir.File("out");
  std::unique_ptr<portaltest::PortalSession> session;
  std::optional<dbus::TBus> bus;  // the program's connection, as ProgramDesktop holds it
  ui::MainWindow window;
  ui::QtShell shell{&window};
  std::unique_ptr<ui::QtPortalDesktop> portal;
  std::unique_ptr<app::THotkeyStateDesktop> shown;
  std::unique_ptr<app::TfrmMain> form;
  std::unique_ptr<app::THandlerErrors> errors;
};

TEST(PortalWindow, StartBindsTheHotkeyAndAPressOfTheShortcutSavesTheDesktop) {
  PortalWindow w({});
  ASSERT_NE(w.portal, nullptr) << "the portal was not found on the session bus";
  const auto& c = w.window.controls();
  c.chkCtrl->setChecked(true);  // Ctrl with the field's key
  c.chkShift->setChecked(false);
  c.chkAlt->setChecked(false);
  c.chkWin->setChecked(false);
  c.edtHot->setText(QStringLiteral("q"));
  QTest::mouseClick(c.btnStart, Qt::LeftButton);

  // The window waits for nothing: the answer arrives through the event loop.
  ASSERT_TRUE(qtwait::WaitUntil([&] { return w.ToolTip().contains(QStringLiteral("CTRL+q")); }, 20000));
  EXPECT_FALSE(w.window.HotkeyRefusedShown());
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
  ASSERT_NE(w.portal, nullptr);
  QTest::mouseClick(w.window.controls().btnStart, Qt::LeftButton);
  ASSERT_TRUE(qtwait::WaitUntil([&] { return w.window.HotkeyRefusedShown(); }, 20000));
  EXPECT_EQ(w.ToolTip(), U(portal::HotkeyRefusedText));
  EXPECT_TRUE(w.ToolTip().contains(QStringLiteral("vantora-shot")));
}

TEST(PortalWindow, WithoutGlobalShortcutsTheFieldSaysHowToBindTheCommand) {
  PortalWindow w({.globalShortcuts = false});
  ASSERT_NE(w.portal, nullptr);
  QTest::mouseClick(w.window.controls().btnStart, Qt::LeftButton);
  EXPECT_TRUE(w.window.HotkeyRefusedShown());
  EXPECT_EQ(w.ToolTip(), U(portal::HotkeyUnavailableText));
}

}  // namespace
