#include "ui/qt/ProgramDesktop.h"

#include <optional>

#include "ui/qt/MainWindow.h"
#include "ui/qt/WaylandNotice.h"

namespace ui {

ProgramDesktop::ProgramDesktop(MainWindow& window, const linuxdesktop::TSessionEnvironment& environment,
                               xcb_connection_t* x11, const char* display) {
  const bool wayland = linuxdesktop::IsWaylandSession(environment);
  if (wayland) road_ = linuxdesktop::ChooseWaylandRoad(linuxdesktop::CompositorRoads(), environment);
  const bool kwin = road_.desktop && road_.name == "kwin";
  const bool wlroots = road_.desktop && road_.name == "wlroots";
  if (wayland && (!road_.desktop || kwin || wlroots)) portal_ = QtPortalDesktop::Probe(window);
  // A wlroots compositor's portal binds the hotkey only where it offers global shortcuts
  // (Hyprland's does); elsewhere the field says how to bind vantora-shot in its config.
  if (wlroots && portal_ && !portal_->OffersShortcuts()) portal_.reset();
  if (road_.desktop && !road_.notice.empty()) {
    const bool portalBindsHotkey = wlroots && portal_ && !road_.portalHotkeyNotice.empty();
    notices_.push_back(portalBindsHotkey ? road_.portalHotkeyNotice : road_.notice);
  }
  if (wayland && !road_.desktop && !portal_) {
    const std::optional<std::string> notice = WaylandNotice(environment.waylandDisplay, environment.sessionType);
    if (notice) notices_.push_back(*notice);
  }
  // Hotkey presses are queued to the window, which runs WMHotKey from its event loop.
  if (!road_.desktop && !portal_ && x11 != nullptr)
    x11_ = std::make_unique<QtX11Desktop>(x11, display, [&window](int id) { window.PostHotKey(id); });
  if (kwin || (wlroots && portal_)) {
    combined_ = std::make_unique<app::TCombinedDesktop>(
        portal_ ? portal_->Desktop() : static_cast<app::IDesktop&>(noShortcuts_), *road_.desktop);
  }
}

app::IDesktop& ProgramDesktop::Desktop() {
  if (combined_) return *combined_;
  if (road_.desktop) return *road_.desktop;
  if (portal_) return portal_->Desktop();
  if (x11_) return x11_->Desktop();
  return none_;
}

std::string ProgramDesktop::RoadName() const {
  if (road_.desktop) return road_.name;
  if (portal_) return "portal";
  return x11_ ? "x11" : "none";
}

}  // namespace ui
