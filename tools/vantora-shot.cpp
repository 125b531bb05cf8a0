// vantora-shot: one capture of the desktop (the X display, or a Wayland compositor's own
// road) through the window program's own capture, naming and save road, for scripts and
// window-manager key bindings. Prints the path it wrote; an error is one line on stderr
// and exit status 1, with no file left behind.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "platform/linux/DesktopChoice.h"
#include "platform/linux/LinuxShell.h"
#include "platform/x11/DisplayConnection.h"
#include "platform/x11/X11Desktop.h"
#include "tools/shot/CommandLineShell.h"
#include "tools/shot/CommandLineView.h"
#include "tools/shot/ShotOptions.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  shot::TShotOptions options;
  try {
    options = shot::ParseShotOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const shot::EShotUsage& e) {
    return Fail(e.what());
  }
  if (options.action == shot::TShotOptions::Action::Help) {
    std::fputs(shot::ShotUsage().c_str(), stdout);
    return 0;
  }
  if (options.action == shot::TShotOptions::Action::Version) {
    std::printf("vantora-shot %s\n", VANTORA_VERSION);
    return 0;
  }

  try {
    // The window program's choice of road: the compositor's own on a Wayland session
    // that has one, else the X display (on Wayland, XWayland's).
    const auto environment = linuxdesktop::TSessionEnvironment::FromProcess();
    linuxdesktop::TRoadDesktop road;
    if (linuxdesktop::IsWaylandSession(environment))
      road = linuxdesktop::ChooseWaylandRoad(linuxdesktop::WaylandRoads(), environment);
    std::unique_ptr<x11::DisplayConnection> display;
    std::unique_ptr<x11::X11Desktop> x11Desktop;
    if (!road.desktop) {
      display = std::make_unique<x11::DisplayConnection>();
      x11Desktop = std::make_unique<x11::X11Desktop>(display->Connection(),
                                                     linuxshell::ScreenNumberOfDisplay(std::getenv("DISPLAY")));
    }
    app::IDesktop& desktop = road.desktop ? *road.desktop : *x11Desktop;
    shot::CommandLineView view(options);
    shot::CommandLineShell shell;
    app::TfrmMain form(view, desktop, shell);

    if (options.beep) desktop.MessageBeep();
    app::TCapture capture = form.CaptureScreen();
    const std::optional<std::string> path = form.SaveCapture(*capture.bitmap, capture.title);
    if (!path) return Fail("vantora-shot: every number from 1 to 9999 is taken");
    std::printf("%s\n", path->c_str());
    return std::fflush(stdout) == 0 ? 0 : Fail("vantora-shot: cannot write the path to standard output");
  } catch (const std::exception& e) {
    return Fail(std::string("vantora-shot: ") + e.what());
  }
}
