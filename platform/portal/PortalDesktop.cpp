#include "platform/portal/PortalDesktop.h"

#include "platform/portal/PortalObject.h"
#include "platform/portal/PortalTexts.h"

namespace portal {

PortalDesktop::PortalDesktop(const dbus::TBus& bus, std::function<void()> beep)
    : beep_(std::move(beep)), capture_(bus) {}

bool PortalDesktop::Available(const dbus::TBus& bus) {
  return PortalInterfaceVersion(bus, "org.freedesktop.portal.Screenshot") > 0;
}

bool PortalDesktop::RegisterHotKey(int, unsigned, std::uint8_t) {
  if (listener_) listener_({/*refused=*/true, HotkeyUnavailableText.Str()});
  return false;
}

app::TSurfaceCapture PortalDesktop::CaptureSurface(app::WindowHandle window, app::TSurface surface) {
  // The surface alone decides: a window asked for is never answered with the desktop.
  (void)window;
  return app::TSurfaceCapture{capture_.Capture(surface), std::string()};
}

void PortalDesktop::MessageBeep() {
  if (beep_) beep_();
}

}  // namespace portal
