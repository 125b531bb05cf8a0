// vantora-shot: one capture of the X display through the window program's own capture,
// naming and save road, for scripts and window-manager key bindings. Prints the path it
// wrote; an error is one line on stderr and exit status 1, with no file left behind.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string_view>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "platform/kwin/KWinProbe.h"
#include "platform/linux/LinuxShell.h"
#include "platform/portal/PortalDesktop.h"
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

bool WaylandSession() {
  const char* display = std::getenv("WAYLAND_DISPLAY");
  const char* type = std::getenv("XDG_SESSION_TYPE");
  return (display != nullptr && *display != '\0') || (type != nullptr && std::string_view(type) == "wayland");
}

// The portal desktop, or null where the session bus has no screenshot portal. The
// command line binds no hotkey: no press and no answer about one ever comes.
std::unique_ptr<app::IDesktop> ProbePortal() {
  portal::BusPtr bus = portal::OpenSessionBus();
  if (!bus || !portal::PortalDesktop::Available(bus.get())) return nullptr;
  return std::make_unique<portal::PortalDesktop>(std::move(bus), nullptr, nullptr);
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
    // A Wayland session's own road where it has one; else the X display (XWayland too).
    std::unique_ptr<app::IDesktop> chosen;
    std::unique_ptr<x11::DisplayConnection> display;
    // KWin's screenshot service comes first: KDE runs a portal too, but only KWin gives
    // windows and their titles.
    if (WaylandSession()) chosen = kwin::ProbeKWin().desktop;
    if (WaylandSession() && !chosen) chosen = ProbePortal();
    if (!chosen) {
      display = std::make_unique<x11::DisplayConnection>();
      chosen = std::make_unique<x11::X11Desktop>(display->Connection(),
                                                 linuxshell::ScreenNumberOfDisplay(std::getenv("DISPLAY")));
    }
    app::IDesktop& desktop = *chosen;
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
