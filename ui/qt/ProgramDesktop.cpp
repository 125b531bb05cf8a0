/*
 * Builds the window program's desktop in three steps: the road table picks a road once, that road
 * is wired to a desktop, and any start line for the road becomes a notice for the user.
 * WindowDesktops answers the table's probes: the portal's captures, the portal's shortcuts layered
 * on those captures, and the X11 desktop on Qt's own connection. Hotkey presses from the portal
 * shortcuts and from X11 both reach the window through PostHotKey, which queues them.
 */
#include "ui/qt/ProgramDesktop.h"

#include <QApplication>

#include "platform/portal/AppRegistration.h"
#include "platform/portal/PortalDesktop.h"
#include "platform/portal/PortalHotkey.h"
#include "ui/qt/MainWindow.h"
#include "ui/qt/QtBusPump.h"

namespace ui {

// The members are built in their declaration order, desktops_, road_, desktop_: Choose needs the
// probes in place, and Wire needs the chosen road.
ProgramDesktop::ProgramDesktop(MainWindow& window, const road::TSessionEnvironment& environment,
                               xcb_connection_t* x11)
    : desktops_(window, environment, x11),
      road_(desktops_.Choose(road::TProgram::Window)),
      desktop_(&desktops_.Wire(road_)) {
  // An empty start line adds no notice.
  if (std::string line = desktops_.StartLine(road_); !line.empty()) notices_.push_back(std::move(line));
}

ProgramDesktop::WindowDesktops::WindowDesktops(MainWindow& window, const road::TSessionEnvironment& environment,
                                               xcb_connection_t* x11)
    : TRoadDesktops(environment, [](const dbus::TBus& bus) { return std::make_unique<QtBusPump>(bus); }),
      window_(window),
      x11Connection_(x11) {}

ProgramDesktop::WindowDesktops::~WindowDesktops() = default;

app::IDesktop* ProgramDesktop::WindowDesktops::PortalDesktop() {
  return portal_.Get([this]() -> std::unique_ptr<app::IDesktop> {
    const dbus::TBus* bus = SessionBus();
    // Without a session bus there is no portal desktop.
    if (!bus) return nullptr;
    // The id goes first: the portal fixes the connection's id at its first call (KWin's
    // calls on the same connection go to KWin, not the portal).
    portal::RegisterApplication(*bus, portal::AppId);
    if (!portal::PortalDesktop::Available(*bus)) return nullptr;
    return std::make_unique<portal::PortalDesktop>(*bus, [] { QApplication::beep(); });
  });
}

app::IDesktop* ProgramDesktop::WindowDesktops::PortalHotkey() {
  return hotkey_.Get([this]() -> std::unique_ptr<app::IDesktop> {
    // The shortcuts run on top of the portal's captures, so no capture desktop also means no
    // hotkey desktop.
    app::IDesktop* captures = PortalDesktop();
    if (!captures || !portal::PortalHotkey::Offered(*SessionBus())) return nullptr;
    return std::make_unique<portal::PortalHotkey>(*SessionBus(), *captures, [this](int id) { window_.PostHotKey(id); });
  });
}

app::IDesktop& ProgramDesktop::WindowDesktops::X11Desktop() {
  // With no X connection (offscreen), the desktop that does nothing stands in.
  if (x11Connection_ == nullptr) return none_;
  // Hotkey presses are queued to the window, which runs WMHotKey from its event loop.
  if (!x11_)
    x11_ = std::make_unique<QtX11Desktop>(x11Connection_, Environment().Display(),
                                          [this](int id) { window_.PostHotKey(id); });
  return x11_->Desktop();
}

}  // namespace ui
