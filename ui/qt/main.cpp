// The desktop program: the window, the capture logic, the X11 desktop and the shell.
#include <QApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/ApplicationErrors.h"
#include "app/MainForm.h"
#include "app/ports/CombinedDesktop.h"
#include "platform/kwin/KWinProbe.h"
#include "platform/null/NullDesktop.h"
#include "ui/qt/HotkeyStateDesktop.h"
#include "ui/qt/MainWindow.h"
#include "ui/qt/QtPortalDesktop.h"
#include "ui/qt/QtShell.h"
#include "ui/qt/QtX11Desktop.h"
#include "ui/qt/WaylandNotice.h"

int main(int argc, char** argv) {
  const auto notice = ui::WaylandNotice(std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_SESSION_TYPE"));
  // The window itself stays an X11 program (XWayland, not Qt's Wayland).
  if (notice) setenv("QT_QPA_PLATFORM", "xcb", /*overwrite=*/0);
  QApplication application(argc, argv);
  ui::ApplyClassicStyle();
  ui::MainWindow window;
  ui::QtShell shell(&window);

  // On a Wayland session the desktop's own roads capture and bind the hotkey.
  // KDE Plasma: KWin's screenshot service captures (windows and titles too), the portal
  // binds the hotkey.
  std::unique_ptr<ui::QtPortalDesktop> portalDesktop;
  kwin::TKWinRoad kwinRoad;
  if (notice) portalDesktop = ui::QtPortalDesktop::Probe(window);
  if (notice) kwinRoad = kwin::ProbeKWin();
  if (notice && !portalDesktop && !kwinRoad.desktop) std::fprintf(stderr, "%s\n", notice->c_str());

  // Qt's own X connection, so grabbed keys arrive with Qt's events. Under a platform
  // without X (offscreen) the program still runs, with no hotkey and nothing to capture.
  // Hotkey presses are queued to the window, which runs WMHotKey from its event loop.
  std::unique_ptr<ui::QtX11Desktop> x11Desktop;
  nullplatform::NullDesktop nullDesktop;
  auto* x11App = application.nativeInterface<QNativeInterface::QX11Application>();
  if (!portalDesktop && !kwinRoad.desktop && x11App != nullptr && x11App->connection() != nullptr)
    x11Desktop = std::make_unique<ui::QtX11Desktop>(x11App->connection(), std::getenv("DISPLAY"),
                                                    [&](int id) { window.PostHotKey(id); });
  std::unique_ptr<app::TCombinedDesktop> kwinDesktop;
  if (kwinRoad.desktop) {
    kwinDesktop = std::make_unique<app::TCombinedDesktop>(
        portalDesktop ? portalDesktop->Desktop() : static_cast<app::IDesktop&>(nullDesktop), *kwinRoad.desktop);
  }
  app::IDesktop& desktop = kwinDesktop    ? *kwinDesktop
                           : portalDesktop ? portalDesktop->Desktop()
                           : x11Desktop    ? x11Desktop->Desktop()
                                           : static_cast<app::IDesktop&>(nullDesktop);

  // The hotkey field shows whether the server took the combination; the portal shows the
  // desktop's answers itself, as they come.
  ui::HotkeyStateDesktop shownDesktop(desktop, [&](bool refused) {
    if (!portalDesktop) window.ShowHotkeyRefused(refused);
  });
  app::TfrmMain form(window, shownDesktop, shell);
  window.SetHandlers(app::HandlersOf(form),
      [&](const std::function<void()>& handler) { app::RunHandler(window, shell, handler); });

  window.Create();
  window.show();
  return application.exec();
}
