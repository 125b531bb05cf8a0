#include "ui/qt/ProgramDesktop.h"

#include "ui/qt/MainWindow.h"

namespace ui {

ProgramDesktop::ProgramDesktop(MainWindow& window, const road::TSessionEnvironment& environment,
                               xcb_connection_t* x11, const char* display)
    : desktops_(window, environment, x11, display),
      road_(road::ChooseRoad(environment, desktops_, road::TProgram::Window)),
      desktop_(&desktops_.Wire(road_)) {
  if (std::string line = desktops_.StartLine(road_); !line.empty()) notices_.push_back(std::move(line));
}

app::IDesktop* ProgramDesktop::WindowDesktops::PortalDesktop() {
  if (!portalProbed_) {
    portalProbed_ = true;
    if (const dbus::TBus* bus = SessionBus()) portal_ = QtPortalDesktop::Probe(window_, *bus);
  }
  return portal_ ? &portal_->Desktop() : nullptr;
}

app::IDesktop& ProgramDesktop::WindowDesktops::X11Desktop() {
  if (x11Connection_ == nullptr) return none_;
  // Hotkey presses are queued to the window, which runs WMHotKey from its event loop.
  if (!x11_)
    x11_ = std::make_unique<QtX11Desktop>(x11Connection_, display_, [this](int id) { window_.PostHotKey(id); });
  return x11_->Desktop();
}

}  // namespace ui
