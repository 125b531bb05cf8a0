#pragma once
// Dispatches the session bus from Qt's event loop: a socket notifier on the bus's file
// descriptor and a timer for its next deadline, so answers and signals arrive without the
// window ever waiting on the bus. Every road uses the bus directly too (KWin's calls, the
// portal's sends), which may leave messages in its queue with nothing left to read on the
// socket: so the pump looks again each time the loop is about to sleep.
#include <QObject>

#include "platform/dbus/SessionBus.h"

class QSocketNotifier;
class QTimer;

namespace ui {

class QtBusPump : public QObject, public dbus::IBusPump {
 public:
  // The bus must outlive the pump.
  explicit QtBusPump(const dbus::TBus& bus);

 private:
  void Dispatch();
  void Rearm();

  const dbus::TBus& bus_;
  QSocketNotifier* readable_;
  QSocketNotifier* writable_;
  QTimer* timer_;
};

}  // namespace ui
