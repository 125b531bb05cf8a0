#pragma once
// The portal desktop inside the Qt program: its bus dispatched from the event loop, the
// shortcut's presses queued to the window, the beep through Qt. The desktop's answers about
// the hotkey go to the port's outcome listener, like every desktop's.
#include <memory>

#include "app/ports/Desktop.h"
#include "platform/portal/PortalDesktop.h"
#include "ui/qt/QtPortalBusPump.h"

namespace ui {

class MainWindow;

class QtPortalDesktop {
 public:
  // The portal desktop for the window on the program's session bus (which must outlive
  // it), or null where the bus has no screenshot portal.
  static std::unique_ptr<QtPortalDesktop> Probe(MainWindow& window, const dbus::TBus& bus);

  app::IDesktop& Desktop() { return *desktop_; }
  bool OffersShortcuts() const { return desktop_->OffersShortcuts(); }

 private:
  QtPortalDesktop() = default;

  std::unique_ptr<portal::PortalDesktop> desktop_;
  std::unique_ptr<QtPortalBusPump> pump_;           // goes first: it watches the bus
};

}  // namespace ui
