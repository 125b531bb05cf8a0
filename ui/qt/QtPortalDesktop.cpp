#include "ui/qt/QtPortalDesktop.h"

#include <QApplication>

#include "platform/portal/AppRegistration.h"
#include "ui/qt/MainWindow.h"

namespace ui {

std::unique_ptr<QtPortalDesktop> QtPortalDesktop::Probe(MainWindow& window, const dbus::TBus& bus) {
  // The id goes first: the portal fixes the connection's id at its first call (KWin's
  // calls on the same connection go to KWin, not the portal).
  portal::RegisterApplication(bus, portal::AppId);
  if (!portal::PortalDesktop::Available(bus)) return nullptr;

  std::unique_ptr<QtPortalDesktop> result(new QtPortalDesktop());
  QtPortalDesktop* self = result.get();
  result->desktop_ = std::make_unique<portal::PortalDesktop>(
      bus, [&window](int id) { window.PostHotKey(id); },
      [self] { if (self->pump_) self->pump_->Schedule(); }, [] { QApplication::beep(); });
  result->pump_ = std::make_unique<QtPortalBusPump>(result->desktop_->Bus());
  return result;
}

}  // namespace ui
