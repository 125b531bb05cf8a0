// vantora-shot: one capture of the desktop (the X display, or a Wayland compositor's own
// road) as the same capture request the window runs for a press (capture, naming, save),
// for scripts and window-manager key bindings. Prints the path it wrote; an error is one line on stderr
// and exit status 1, with no file left behind.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/CaptureRequest.h"
#include "platform/road/CaptureDesktops.h"
#include "tools/shot/CommandLineShell.h"
#include "tools/shot/ShotOptions.h"
#include "text/Catalogue.h"
#include "text/Language.h"

namespace {

constexpr text::Text AllTakenText{"shot.allTaken"};
constexpr text::Text StdoutFailedText{"shot.stdoutFailed"};

int Fail(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  text::UseSystemLanguage();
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
    // The window program's road table: the compositor's own road on a Wayland session
    // that has one, else the X display (on Wayland, XWayland's), or the road
    // VANTORA_DESKTOP forces (refused, with its line, where it cannot start).
    const auto environment = road::TSessionEnvironment::FromProcess();
    road::TCaptureRoad road(environment);
    app::IDesktop& desktop = road.Desktop();
    shot::CommandLineShell shell;
    if (options.beep) desktop.MessageBeep();
    const std::optional<std::string> path =
        app::RunCaptureRequest(shot::CaptureRequestOf(options), desktop, shell, app::TCodePage::cpUTF8);
    if (!path) return Fail(AllTakenText.Str());
    std::printf("%s\n", path->c_str());
    return std::fflush(stdout) == 0 ? 0 : Fail(StdoutFailedText.Str());
  } catch (const std::exception& e) {
    return Fail(std::string("vantora-shot: ") + e.what());
  }
}
