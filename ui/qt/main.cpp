// The desktop program: reads its command line, then opens the window program on the road
// the session takes.
#include <QApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "platform/road/RoadDesktops.h"
#include "text/Language.h"
#include "text/ProcessText.h"
#include "ui/qt/DesktopIdentity.h"
#include "ui/qt/MainWindow.h"
#include "ui/qt/WindowProgram.h"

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
  auto* x11App = application.nativeInterface<QNativeInterface::QX11Application>();
  std::unique_ptr<ui::WindowProgram> program;
  try {
    program = std::make_unique<ui::WindowProgram>(environment, x11App != nullptr ? x11App->connection() : nullptr);
  } catch (const road::ERoadRefused& e) {  // the road VANTORA_DESKTOP forces: none, or not here
    std::fprintf(stderr, "vantora: %s\n", e.what());
    return 1;
  }
  for (const std::string& notice : program->Desktop().Notices()) std::fprintf(stderr, "%s\n", notice.c_str());
  program->Open(commandLine);
  return application.exec();
}
