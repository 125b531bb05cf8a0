#include "platform/road/CaptureDesktops.h"

#include <cstdlib>

#include "platform/linux/LinuxShell.h"
#include "platform/portal/PortalDesktop.h"
#include "platform/x11/DisplayConnection.h"
#include "platform/x11/X11Desktop.h"

namespace road {

TCaptureDesktops::TCaptureDesktops(const TSessionEnvironment& environment) : TRoadDesktops(environment) {}
TCaptureDesktops::~TCaptureDesktops() = default;

app::IDesktop* TCaptureDesktops::PortalDesktop() {
  if (!portalProbed_) {
    portalProbed_ = true;
    // Without a window there is no hotkey to bind: no press and no answer about one comes.
    const dbus::TBus* bus = SessionBus();
    if (bus && portal::PortalDesktop::Available(*bus)) portal_ = std::make_unique<portal::PortalDesktop>(*bus, nullptr);
  }
  return portal_.get();
}

app::IDesktop& TCaptureDesktops::X11Desktop() {
  if (!x11_) {
    display_ = std::make_unique<x11::DisplayConnection>();
    x11_ = std::make_unique<x11::X11Desktop>(display_->Connection(),
                                            linuxshell::ScreenNumberOfDisplay(std::getenv("DISPLAY")));
  }
  return *x11_;
}

}  // namespace road
