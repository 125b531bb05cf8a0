#pragma once
// The desktop the window program works with, chosen once at start by the road table and
// wired from its row. The window's own pieces: the portal's bus dispatched from Qt's event
// loop, and the X11 road on Qt's own X connection so that grabbed keys arrive with Qt's
// events; with no X connection (offscreen) a desktop that does nothing.
#include <memory>
#include <string>
#include <vector>

#include "platform/null/NullDesktop.h"
#include "platform/road/RoadDesktops.h"
#include "ui/qt/QtPortalDesktop.h"
#include "ui/qt/QtX11Desktop.h"

struct xcb_connection_t;

namespace ui {

class MainWindow;

class ProgramDesktop {
 public:
  // x11: Qt's X connection and the display's name, or null. Raises road::ERoadRefused with
  // the line the user reads where the road VANTORA_DESKTOP forces cannot start.
  ProgramDesktop(MainWindow& window, const road::TSessionEnvironment& environment, xcb_connection_t* x11,
                 const char* display);

  app::IDesktop& Desktop() { return *desktop_; }
  // The lines to tell the user at start about what works on this desktop.
  const std::vector<std::string>& Notices() const { return notices_; }
  // The row of the road table the program took.
  const road::TRoad& Road() const { return road_; }

 private:
  // The window's portal and X display behind the road table's probes.
  class WindowDesktops : public road::TRoadDesktops {
   public:
    WindowDesktops(MainWindow& window, const road::TSessionEnvironment& environment, xcb_connection_t* x11,
                   const char* display)
        : TRoadDesktops(environment), window_(window), x11Connection_(x11), display_(display) {}

   protected:
    app::IDesktop* PortalDesktop() override;
    bool PortalOffersShortcuts() override { return PortalDesktop() && portal_->OffersShortcuts(); }
    app::IDesktop& X11Desktop() override;

   private:
    MainWindow& window_;
    xcb_connection_t* x11Connection_;
    const char* display_;
    bool portalProbed_ = false;
    std::unique_ptr<QtPortalDesktop> portal_;
    std::unique_ptr<QtX11Desktop> x11_;
    nullplatform::NullDesktop none_;
  };

  WindowDesktops desktops_;
  road::TRoad road_;
  app::IDesktop* desktop_;
  std::vector<std::string> notices_;
};

}  // namespace ui
