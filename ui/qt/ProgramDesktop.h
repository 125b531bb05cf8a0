#pragma once
// The desktop the window program works with, chosen once at start. On a Wayland session
// the compositor's own road captures. On KDE Plasma KWin captures (windows and titles too)
// while the portal's global shortcuts bind the hotkey (with no portal there, the field is
// refused and says how to bind vantora-shot instead). On a wlroots compositor its own road
// captures and the portal binds the hotkey where it offers global shortcuts (Hyprland's);
// elsewhere the field says what to put in the compositor's config. Where no compositor
// road answers, the portal does both. Elsewhere the X11 road, on Qt's own X connection so
// that grabbed keys arrive with Qt's events; with no X connection (offscreen) a desktop
// that does nothing.
#include <memory>
#include <string>
#include <vector>

#include <xcb/xcb.h>

#include "app/ports/CombinedDesktop.h"
#include "platform/linux/DesktopChoice.h"
#include "platform/null/NullDesktop.h"
#include "ui/qt/NoShortcutsDesktop.h"
#include "ui/qt/QtPortalDesktop.h"
#include "ui/qt/QtX11Desktop.h"

namespace ui {

class MainWindow;

class ProgramDesktop {
 public:
  // x11: Qt's X connection and the display's name, or null.
  ProgramDesktop(MainWindow& window, const linuxdesktop::TSessionEnvironment& environment, xcb_connection_t* x11,
                 const char* display);

  app::IDesktop& Desktop();
  // The portal shows the desktop's answers about the hotkey on the field itself, as they
  // come; the other roads leave that to the caller.
  bool PortalShowsHotkeyOutcomes() const { return portal_ != nullptr; }
  // The lines to tell the user at start about what works on this desktop.
  const std::vector<std::string>& Notices() const { return notices_; }
  // The road's name ("kwin", "wlroots", "portal", "x11", "none").
  std::string RoadName() const;

 private:
  linuxdesktop::TRoadDesktop road_;
  std::unique_ptr<QtPortalDesktop> portal_;
  std::unique_ptr<QtX11Desktop> x11_;
  nullplatform::NullDesktop none_;
  NoShortcutsDesktop noShortcuts_;
  std::unique_ptr<app::TCombinedDesktop> combined_;
  std::vector<std::string> notices_;
};

}  // namespace ui
