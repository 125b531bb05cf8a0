/*
 * Keeps the session bus moving from Qt's event loop. The read notifier, the write notifier and the
 * single-shot timer all lead to Dispatch, and Dispatch hands over to Rearm, which decides which of
 * them may fire next.
 */
#include "ui/qt/QtBusPump.h"

#include <poll.h>

#include <QAbstractEventDispatcher>
#include <QSocketNotifier>
#include <QTimer>

namespace ui {

QtBusPump::QtBusPump(const dbus::TBus& bus) : bus_(bus), timer_(new QTimer(this)) {
  const int fd = sd_bus_get_fd(bus_.Get());
  readable_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
  writable_ = new QSocketNotifier(fd, QSocketNotifier::Write, this);
  // The write notifier starts off, because a writable socket would fire on every turn of the loop.
  // Rearm enables it only while the bus asks for POLLOUT.
  writable_->setEnabled(false);
  timer_->setSingleShot(true);
  connect(readable_, &QSocketNotifier::activated, this, [this] { Dispatch(); });
  connect(writable_, &QSocketNotifier::activated, this, [this] { Dispatch(); });
  connect(timer_, &QTimer::timeout, this, [this] { Dispatch(); });
  // Queued messages make the bus's deadline now: the timer then fires at once.
  if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance())
    connect(loop, &QAbstractEventDispatcher::aboutToBlock, this, [this] { Rearm(); });
  Rearm();
}

void QtBusPump::Dispatch() {
  try {
    bus_.Dispatch();
  } catch (const dbus::EDBusError&) {
    // The connection is gone: nothing more will come, and nothing must spin.
    readable_->setEnabled(false);
    writable_->setEnabled(false);
    timer_->stop();
    return;
  }
  Rearm();
}

void QtBusPump::Rearm() {
  const int events = sd_bus_get_events(bus_.Get());
  // The events > 0 test keeps a negative error return from sd_bus_get_events from being read as a
  // set of flags.
  writable_->setEnabled(events > 0 && (events & POLLOUT) != 0);
  if (const auto wait = bus_.UntilBusDeadline()) {
    timer_->start(static_cast<int>(wait->count()));
  } else {
    timer_->stop();
  }
}

}  // namespace ui
