// The desktop program: the window, the capture logic, the desktop road and the shell.
#include <QApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "app/ApplicationErrors.h"
#include "app/MainForm.h"
#include "app/ports/CombinedDesktop.h"
#include "platform/linux/DesktopChoice.h"
#include "platform/null/NullDesktop.h"
#include "ui/qt/HotkeyStateDesktop.h"
#include "ui/qt/MainWindow.h"
#include "ui/qt/QtPortalDesktop.h"
#include "ui/qt/QtShell.h"
#include "ui/qt/QtX11Desktop.h"
#include "ui/qt/WaylandNotice.h"

int main(int argc, char** argv) {
  const auto environment = linuxdesktop::TSessionEnvironment::FromProcess();
  const bool wayland = linuxdesktop::IsWaylandSession(environment);
  // The window itself stays an X11 program (XWayland, not Qt's Wayland).
  if (wayland) setenv("QT_QPA_PLATFORM", "xcb", /*overwrite=*/0);
  QApplication application(argc, argv);
  ui::ApplyClassicStyle();
  ui::MainWindow window;
  ui::QtShell shell(&window);

  // On a Wayland session the desktop's own roads capture and bind the hotkey: the
  // compositors' first, then the portal, whose bus the window's event loop dispatches.
  // On KDE Plasma KWin captures (windows and titles too) and the portal binds the hotkey.
  linuxdesktop::TRoadDesktop road;
  std::unique_ptr<ui::QtPortalDesktop> portalDesktop;
  if (wayland) road = linuxdesktop::ChooseWaylandRoad(linuxdesktop::CompositorRoads(), environment);
  const bool kwinRoad = road.desktop && road.name == "kwin";
  if (wayland && (!road.desktop || kwinRoad)) portalDesktop = ui::QtPortalDesktop::Probe(window);
  if (road.desktop && !road.notice.empty()) std::fprintf(stderr, "%s\n", road.notice.c_str());
  if (wayland && !road.desktop && !portalDesktop) {
    const std::optional<std::string> notice = ui::WaylandNotice(environment.waylandDisplay, environment.sessionType);
    if (notice) std::fprintf(stderr, "%s\n", notice->c_str());
  }

  // Qt's own X connection, so grabbed keys arrive with Qt's events. Under a platform
  // without X (offscreen) the program still runs, with no hotkey and nothing to capture.
  // Hotkey presses are queued to the window, which runs WMHotKey from its event loop.
  std::unique_ptr<ui::QtX11Desktop> x11Desktop;
  nullplatform::NullDesktop nullDesktop;
  auto* x11App = application.nativeInterface<QNativeInterface::QX11Application>();
  if (!road.desktop && !portalDesktop && x11App != nullptr && x11App->connection() != nullptr)
    x11Desktop = std::make_unique<ui::QtX11Desktop>(x11App->connection(), std::getenv("DISPLAY"),
                                                    [&](int id) { window.PostHotKey(id); });
  std::unique_ptr<app::TCombinedDesktop> kwinDesktop;
  if (kwinRoad) {
    kwinDesktop = std::make_unique<app::TCombinedDesktop>(
        portalDesktop ? portalDesktop->Desktop() : static_cast<app::IDesktop&>(nullDesktop), *road.desktop);
  }
  app::IDesktop& desktop = kwinDesktop    ? *kwinDesktop
                           : road.desktop  ? *road.desktop
                           : portalDesktop ? portalDesktop->Desktop()
                           : x11Desktop    ? x11Desktop->Desktop()
                                           : static_cast<app::IDesktop&>(nullDesktop);

  // The hotkey field shows whether the desktop took the combination, and where it cannot
  // take one, how to bind vantora-shot instead; the portal shows the desktop's answers
  // itself, as they come.
  ui::HotkeyStateDesktop shownDesktop(desktop, [&](const app::THotkeyOutcome& outcome) {
    if (!portalDesktop) window.ShowHotkeyOutcome(outcome);
  });
  app::TfrmMain form(window, shownDesktop, shell);
  window.SetHandlers(app::HandlersOf(form),
      [&](const std::function<void()>& handler) { app::RunHandler(window, shell, handler); });

  window.Create();
  window.show();
  return application.exec();
}
