// The desktop program: the window, the capture logic, the desktop road and the shell.
#include <QApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/ApplicationErrors.h"
#include "app/CommandLine.h"
#include "app/MainForm.h"
#include "platform/road/RoadDesktops.h"
#include "text/Language.h"
#include "text/ProcessText.h"
#include "app/HotkeyStateDesktop.h"
#include "ui/qt/DesktopIdentity.h"
#include "ui/qt/MainWindow.h"
#include "ui/qt/ProgramDesktop.h"
#include "ui/qt/QtShell.h"

int main(int argc, char** argv) {
  text::UseSystemLanguage();
  // The command line is read before anything needs a display: --help and --version print
  // and end, a usage error ends with its line and status 2, no window opened.
  app::TCommandLine commandLine;
  if (const std::optional<int> status =
          app::ReadCommandLine(app::TProgram::Window, text::Arguments(argc, argv), commandLine,
                               {text::WriteOut, text::WriteErr}))
    return *status;

  const auto environment = road::TSessionEnvironment::FromProcess();
  // The window itself stays an X11 program (XWayland, not Qt's Wayland).
  if (road::IsWaylandSession(environment)) setenv("QT_QPA_PLATFORM", "xcb", /*overwrite=*/0);
  QApplication application(argc, argv);
  ui::DeclareDesktopIdentity(application);
  ui::ApplyClassicStyle();
  ui::MainWindow window;
  ui::QtShell shell(&window);

  auto* x11App = application.nativeInterface<QNativeInterface::QX11Application>();
  std::unique_ptr<ui::ProgramDesktop> chosen;
  try {
    chosen = std::make_unique<ui::ProgramDesktop>(window, environment,
                                                  x11App != nullptr ? x11App->connection() : nullptr);
  } catch (const road::ERoadRefused& e) {  // the road VANTORA_DESKTOP forces: none, or not here
    std::fprintf(stderr, "vantora: %s\n", e.what());
    return 1;
  }
  ui::ProgramDesktop& desktop = *chosen;
  for (const std::string& notice : desktop.Notices()) std::fprintf(stderr, "%s\n", notice.c_str());

  // The hotkey field shows whether the desktop took the combination, and where it cannot
  // take one, how to bind vantora-shot instead.
  app::THotkeyStateDesktop shownDesktop(desktop.Desktop(),
                                      [&](const app::THotkeyOutcome& outcome) { window.ShowHotkeyOutcome(outcome); });
  app::TfrmMain form(window, shownDesktop, shell);
  app::THandlerErrors errors(window, shell, shownDesktop);
  window.SetHandlers(app::HandlersOf(form), [&](const std::function<void()>& handler) { errors.Run(handler); });

  window.Create();
  app::ShowCommandLineSettings(window, commandLine);
  window.show();
  if (commandLine.start) errors.Run([&] { form.btnStartClick(); });
  return application.exec();
}
