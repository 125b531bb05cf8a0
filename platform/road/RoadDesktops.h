#pragma once
// The desktops behind the road table's probes: each row's probe runs once and what it
// opened is kept, so the chosen row is wired from what the probes found. The program's one
// session-bus connection is held here, opened by the first probe that asks the bus, lent
// to every road on it (KWin, the portal) and dispatched by the program's pump where it has
// one. The portal's desktops and the X display are the program's own (the window grabs
// keys on its toolkit's X connection and binds the portal's shortcuts; vantora-shot opens
// its own X connection and binds nothing).
#include <map>
#include <memory>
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

// What a row's probe opened.
struct TOpenedRoad {
  std::unique_ptr<app::IDesktop> desktop;  // the road's own desktop, where it keeps one
  std::string line;                        // the line at start (empty: none)
  std::string portalHotkeyLine;            // the line where the portal binds the hotkey (empty: line)
};

// A desktop its first probe opens and keeps: null where the probe found none.
class TProbedDesktop {
 public:
  template <class Open>  // std::unique_ptr<app::IDesktop>()
  app::IDesktop* Get(Open open) {
    if (!probed_) {
      probed_ = true;
      desktop_ = open();
    }
    return desktop_.get();
  }

 private:
  bool probed_ = false;
  std::unique_ptr<app::IDesktop> desktop_;
};

class TRoadDesktops : public IRoadProbes {
 public:
  // pump: how the program's event loop dispatches the session bus (none: it waits on it).
  explicit TRoadDesktops(const TSessionEnvironment& environment, dbus::TBusPumpMaker pump = {});
  ~TRoadDesktops() override;
  TRoadDesktops(const TRoadDesktops&) = delete;
  TRoadDesktops& operator=(const TRoadDesktops&) = delete;

  // The road the program's table chooses here.
  TRoad Choose(TProgram program) { return ChooseRoad(environment_, Roads(), *this, program); }

  bool Answers(const TRoadRow& row) override;
  bool PortalShortcuts() override { return PortalHotkey() != nullptr; }

  // The road's desktop: captures from its row, the hotkey and the beep from its binder.
  // Raises ERoadRefused with the road's line where the road is refused. Called once: the
  // desktop lives as long as this object.
  app::IDesktop& Wire(const TRoad& road);
  // The road's start line, empty for none.
  std::string StartLine(const TRoad& road) const;

  // What the rows' probes open.
  const TSessionEnvironment& Environment() const { return environment_; }
  // The program's session bus, opened on the first call; null where there is none.
  const dbus::TBus* SessionBus() { return sessionBus_.Get(); }
  // The portal's captures, opened on the first call (null: no screenshot portal here).
  virtual app::IDesktop* PortalDesktop() = 0;
  // The X display's desktop, opened on the first call.
  virtual app::IDesktop& X11Desktop() = 0;

 protected:
  // The portal's hotkey, made on the first call where the portal offers global shortcuts;
  // null for a program that binds no hotkey.
  virtual app::IDesktop* PortalHotkey() { return nullptr; }

 private:
  static std::span<const TRoadRow> Roads();

  const TSessionEnvironment environment_;
  dbus::TSessionBus sessionBus_;  // first: it outlives every desktop that talks on it
  struct TProbed {
    bool answers = false;
    TOpenedRoad opened;
  };
  std::map<const TRoadRow*, TProbed> probed_;  // each row asked, with its answer
  std::unique_ptr<app::TCombinedDesktop> wired_;
};

}  // namespace road
