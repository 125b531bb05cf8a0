/*
 * Opens the capture-only program's desktops on first request and keeps them for the object's life.
 */
#include "platform/road/CaptureDesktops.h"

#include "platform/linux/LinuxShell.h"
#include "platform/portal/PortalDesktop.h"
#include "platform/x11/DisplayConnection.h"
#include "platform/x11/X11Desktop.h"

namespace road {

TCaptureDesktops::TCaptureDesktops(const TSessionEnvironment& environment) : TRoadDesktops(environment) {}
TCaptureDesktops::~TCaptureDesktops() = default;

app::IDesktop* TCaptureDesktops::PortalDesktop() {
  // The probe runs once. A missing bus or portal stores null, and later calls return it without
  // asking again.
  return portal_.Get([this]() -> std::unique_ptr<app::IDesktop> {
    const dbus::TBus* bus = SessionBus();
    if (!bus || !portal::PortalDesktop::Available(*bus)) return nullptr;
    return std::make_unique<portal::PortalDesktop>(*bus);
  });
}

app::IDesktop& TCaptureDesktops::X11Desktop() {
  if (!x11_) {
    const char* display = Environment().Display();
    // x11_ is declared after display_, so it is destroyed before the connection it uses.
    display_ = std::make_unique<x11::DisplayConnection>(display);
    x11_ = std::make_unique<x11::X11Desktop>(display_->Connection(), linuxshell::ScreenNumberOfDisplay(display));
  }
  return *x11_;
}

}  // namespace road
