// The desktop program: the window, the capture logic, the X11 desktop and the shell.
#include <QApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/ApplicationErrors.h"
#include "app/MainForm.h"
#include "platform/null/NullDesktop.h"
#include "ui/qt/HotkeyStateDesktop.h"
#include "ui/qt/MainWindow.h"
#include "ui/qt/QtShell.h"
#include "ui/qt/QtX11Desktop.h"
#include "ui/qt/WaylandNotice.h"

int main(int argc, char** argv) {
  if (auto notice = ui::WaylandNotice(std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_SESSION_TYPE"))) {
    std::fprintf(stderr, "%s\n", notice->c_str());
    setenv("QT_QPA_PLATFORM", "xcb", /*overwrite=*/0);  // an X11 program: XWayland, not Qt's Wayland
  }
  QApplication application(argc, argv);
  ui::ApplyClassicStyle();
  ui::MainWindow window;
  ui::QtShell shell(&window);

  // Qt's own X connection, so grabbed keys arrive with Qt's events. Under a platform
  // without X (offscreen) the program still runs, with no hotkey and nothing to capture.
  // Hotkey presses are queued to the window, which runs WMHotKey from its event loop.
  std::unique_ptr<ui::QtX11Desktop> x11Desktop;
  nullplatform::NullDesktop nullDesktop;
  auto* x11App = application.nativeInterface<QNativeInterface::QX11Application>();
  if (x11App != nullptr && x11App->connection() != nullptr)
    x11Desktop = std::make_unique<ui::QtX11Desktop>(x11App->connection(), std::getenv("DISPLAY"),
                                                    [&](int id) { window.PostHotKey(id); });
  app::IDesktop& desktop = x11Desktop ? x11Desktop->Desktop() : static_cast<app::IDesktop&>(nullDesktop);

  // The hotkey field shows whether the server took the combination.
  ui::HotkeyStateDesktop shownDesktop(desktop, [&](bool refused) { window.ShowHotkeyRefused(refused); });
  app::TfrmMain form(window, shownDesktop, shell);
  window.SetHandlers(app::HandlersOf(form),
      [&](const std::function<void()>& handler) { app::RunHandler(window, shell, handler); });

  window.Create();
  window.show();
  return application.exec();
}
