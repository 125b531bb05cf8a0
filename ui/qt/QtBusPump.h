#pragma once
// Dispatches the session bus from Qt's event loop: a socket notifier on the bus's file
// descriptor and a timer for its next timeout, so portal answers and shortcut presses
// arrive without the window ever waiting on the bus. The bus is the program's one
// connection: KWin's calls on it may leave the portal's signals in its queue, so the
// timer is set again each time the loop is about to sleep.
#include <QObject>

#include "platform/dbus/Bus.h"

class QSocketNotifier;
class QTimer;

namespace ui {

class QtPortalBusPump : public QObject {
 public:
  // The bus must outlive the pump.
  explicit QtPortalBusPump(const dbus::TBus& bus, QObject* parent = nullptr);

  // Dispatches soon from the event loop: after a call that used the bus directly, messages
  // may wait in its queue with nothing left to read on the socket.
  void Schedule();

 private:
  void Dispatch();
  void Rearm();

  const dbus::TBus& bus_;
  QSocketNotifier* readable_;
  QSocketNotifier* writable_;
  QTimer* timer_;
};

}  // namespace ui
