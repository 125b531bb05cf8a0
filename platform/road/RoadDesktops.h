#pragma once
// The desktops behind the road table's probes: each probe opens its road's desktop once
// and keeps it, so the chosen row is wired from what the probes found. The program's one
// session-bus connection is held here, opened by the first probe that asks the bus, and
// lent to every road on it (KWin, the portal). The portal's wiring and the X display are
// the program's own (the window dispatches the bus from its event loop and grabs keys on
// its toolkit's X connection; vantora-shot opens its own X connection).
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/ports/CombinedDesktop.h"
#include "app/ports/Desktop.h"
#include "platform/dbus/SessionBus.h"
#include "platform/road/RoadTable.h"

namespace road {

// A road the program cannot take; the message is the line the user reads.
class ERoadRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TRoadDesktops : public IRoadProbes {
 public:
  explicit TRoadDesktops(const TSessionEnvironment& environment);
  ~TRoadDesktops() override;
  TRoadDesktops(const TRoadDesktops&) = delete;
  TRoadDesktops& operator=(const TRoadDesktops&) = delete;

  bool KWin() override;
  bool Wlroots() override;
  bool Portal() override { return PortalDesktop() != nullptr; }
  bool PortalShortcuts() override { return PortalOffersShortcuts(); }

  // The row's desktop: captures from its capturer, the hotkey and the beep from its
  // binder. Raises ERoadRefused with the row's line where the row refuses the road.
  // Called once: the desktop lives as long as this object.
  app::IDesktop& Wire(const TRoad& road);
  // The row's start line, empty for none.
  std::string StartLine(const TRoad& road) const;

 protected:
  // The program's session bus, opened on the first call; null where there is none.
  const dbus::TBus* SessionBus() { return sessionBus_.Get(); }
  // The portal's desktop, opened on the first call (null: no screenshot portal here).
  virtual app::IDesktop* PortalDesktop() = 0;
  virtual bool PortalOffersShortcuts() = 0;
  // The X display's desktop, opened on the first call.
  virtual app::IDesktop& X11Desktop() = 0;

 private:
  app::IDesktop& Captures(TCapturer capturer);

  const TSessionEnvironment environment_;
  dbus::TSessionBus sessionBus_;  // first: it outlives every desktop that talks on it
  struct TCompositor;  // what the KWin and wlroots probes found
  std::optional<std::unique_ptr<TCompositor>> kwin_, wlroots_;
  std::unique_ptr<app::TCombinedDesktop> wired_;
};

}  // namespace road
