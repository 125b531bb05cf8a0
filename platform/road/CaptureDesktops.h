#pragma once
// The road desktops of a program that only captures (vantora-shot): the portal's captures
// on the program's session bus (no hotkey, so never its shortcuts), and an X connection of
// its own to the display the environment's DISPLAY names.
#include <memory>

#include "platform/road/RoadDesktops.h"

namespace x11 {
class DisplayConnection;
class X11Desktop;
}  // namespace x11

namespace road {

class TCaptureDesktops : public TRoadDesktops {
 public:
  explicit TCaptureDesktops(const TSessionEnvironment& environment);
  ~TCaptureDesktops() override;

  app::IDesktop* PortalDesktop() override;
  // Raises std::runtime_error with the line the user reads when there is no X display.
  app::IDesktop& X11Desktop() override;

 private:
  TProbedDesktop portal_;
  std::unique_ptr<x11::DisplayConnection> display_;
  std::unique_ptr<x11::X11Desktop> x11_;
};

// The road the table chooses for a program that only captures, wired on first use.
class TCaptureRoad {
 public:
  explicit TCaptureRoad(const TSessionEnvironment& environment)
      : desktops_(environment), road_(desktops_.Choose(TProgram::Shot)) {}

  const TRoad& Road() const { return road_; }
  // Raises ERoadRefused with the line the user reads where the road cannot start, and
  // std::runtime_error where the X display cannot be opened.
  app::IDesktop& Desktop() {
    if (desktop_ == nullptr) desktop_ = &desktops_.Wire(road_);
    return *desktop_;
  }

 private:
  TCaptureDesktops desktops_;
  TRoad road_;
  app::IDesktop* desktop_ = nullptr;
};

}  // namespace road
