#include "ui/qt/QtPortalDesktop.h"

#include <QApplication>

#include "platform/portal/AppRegistration.h"
#include "ui/qt/MainWindow.h"

namespace ui {

std::unique_ptr<QtPortalDesktop> QtPortalDesktop::Probe(MainWindow& window) {
  portal::BusPtr bus = portal::OpenSessionBus();
  if (!bus) return nullptr;
  // The id goes first: the portal fixes the connection's id at its first call.
  portal::RegisterApplication(bus.get(), portal::AppId);
  if (!portal::PortalDesktop::Available(bus.get())) return nullptr;

  std::unique_ptr<QtPortalDesktop> result(new QtPortalDesktop());
  QtPortalDesktop* self = result.get();
  sd_bus* rawBus = bus.get();
  result->desktop_ = std::make_unique<portal::PortalDesktop>(
      std::move(bus), [&window](int id) { window.PostHotKey(id); },
      [self] { if (self->pump_) self->pump_->Schedule(); }, [] { QApplication::beep(); });
  result->pump_ = std::make_unique<QtPortalBusPump>(rawBus);
  return result;
}

}  // namespace ui
