#pragma once
// The desktop the window program works with, chosen once at start by the road table and
// wired from its road. The window's own pieces: the session bus dispatched from Qt's event
// loop, the portal's captures beside its shortcuts (presses queued to the window), and the
// X11 road on Qt's own X connection so that grabbed keys arrive with Qt's events; with no
// X connection (offscreen) a desktop that does nothing.
#include <memory>
#include <string>
#include <vector>

#include "platform/null/NullDesktop.h"
#include "platform/road/RoadDesktops.h"
#include "ui/qt/QtX11Desktop.h"

struct xcb_connection_t;

namespace ui {

class MainWindow;

class ProgramDesktop {
 public:
  // x11: Qt's X connection, or null; the environment's DISPLAY names its screen. Raises
  // road::ERoadRefused with the line the user reads where the road VANTORA_DESKTOP forces
  // cannot start.
  ProgramDesktop(MainWindow& window, const road::TSessionEnvironment& environment, xcb_connection_t* x11);

  app::IDesktop& Desktop() { return *desktop_; }
  // The lines to tell the user at start about what works on this desktop.
  const std::vector<std::string>& Notices() const { return notices_; }
  // The road the program took.
  const road::TRoad& Road() const { return road_; }

 private:
  // The window's portal and X display behind the road table's probes.
  class WindowDesktops : public road::TRoadDesktops {
   public:
    WindowDesktops(MainWindow& window, const road::TSessionEnvironment& environment, xcb_connection_t* x11);
    ~WindowDesktops() override;

    app::IDesktop* PortalDesktop() override;
    app::IDesktop& X11Desktop() override;

   protected:
    app::IDesktop* PortalHotkey() override;

   private:
    MainWindow& window_;
    xcb_connection_t* x11Connection_;
    road::TProbedDesktop portal_;
    road::TProbedDesktop hotkey_;  // after portal_: it captures through it
    std::unique_ptr<QtX11Desktop> x11_;
    nullplatform::NullDesktop none_;
  };

  WindowDesktops desktops_;
  road::TRoad road_;
  app::IDesktop* desktop_;
  std::vector<std::string> notices_;
};

}  // namespace ui
