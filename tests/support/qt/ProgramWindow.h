#pragma once
// The window program on a desktop session, opened as main opens it (ui::WindowProgram):
// its desktop chosen from the session's environment, the hotkey field showing what the
// desktop says of the hotkey, the window shown; closed with the object. Needs a
// QApplication.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <string>

#include "output/OutputFormat.h"
#include "platform/road/SessionEnvironment.h"
#include "ui/qt/WindowProgram.h"

namespace uitest {

// A Wayland session on `display` with no compositor socket named: KWin and GNOME are found
// on the session bus, this process's own unless another is named.
inline road::TSessionEnvironment WaylandSessionOn(const char* display, const char* busAddress = nullptr) {
  road::TSessionEnvironment environment;
  environment.Set("WAYLAND_DISPLAY", display);
  environment.Set("XDG_SESSION_TYPE", "wayland");
  environment.Set("DBUS_SESSION_BUS_ADDRESS", busAddress ? busAddress : std::getenv("DBUS_SESSION_BUS_ADDRESS"));
  return environment;
}

struct ProgramWindow {
  explicit ProgramWindow(const road::TSessionEnvironment& environment) : program(environment, nullptr) {
    program.Open({});
  }

  // Saves numbered files of `format` into the folder `out` (which must exist).
  void SaveInto(const std::string& out, output::OutputFormat format) {
    const auto& c = window.controls();
    c.radioSave->SetItemIndex(app::smFolder);
    c.edtDir->setText(QString::fromStdString(out + "/"));
    c.radioFormat->SetItemIndex(format);
  }

  // Presses Start with Ctrl+Shift+W in the window's fields, capturing `area`.
  void StartWithCtrlShiftW(app::CaptureArea area) {
    const auto& c = window.controls();
    c.radioArea->SetItemIndex(area);
    c.chkCtrl->setChecked(true);
    c.chkShift->setChecked(true);
    c.chkAlt->setChecked(false);
    c.chkWin->setChecked(false);
    c.edtHot->setText(QStringLiteral("w"));
    QTest::mouseClick(c.btnStart, Qt::LeftButton);
  }

  ui::WindowProgram program;
  ui::MainWindow& window = program.Window();
  ui::ProgramDesktop& desktop = program.Desktop();
};

}  // namespace uitest
