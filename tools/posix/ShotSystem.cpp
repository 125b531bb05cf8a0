#include "tools/shot/ShotSystem.h"

#include "platform/road/CaptureDesktops.h"
#include "tools/shot/CommandLineShell.h"

namespace shot {

// The road table's road, as the window program's but binding no hotkey: the compositor's
// own road on a Wayland session that has one, else the X display (on Wayland, XWayland's),
// or the road VANTORA_DESKTOP forces (refused, with its line, where it cannot start).
struct TShotSystem::TParts {
  road::TCaptureRoad road{road::TSessionEnvironment::FromProcess()};
  CommandLineShell shell;
};

TShotSystem::TShotSystem() : parts_(std::make_unique<TParts>()) {}
TShotSystem::~TShotSystem() = default;

TShotPlace TShotSystem::Place() { return {parts_->road.Desktop(), parts_->shell, app::TCodePage::cpUTF8, 0}; }

// Names are UTF-8 bytes already.
void TShotSystem::SpellFileNames(app::TCommandLine&) const {}

}  // namespace shot
