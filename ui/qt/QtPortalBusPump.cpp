/*
 * Pumps a raw sd_bus connection from Qt's event loop. Dispatch drains every pending message, then
 * Rearm sets the write watch and the single-shot timer from the bus's next deadline. Schedule lets
 * the owner ask for a dispatch on the loop's next turn.
 */
#include "ui/qt/QtPortalBusPump.h"

#include <poll.h>
#include <time.h>

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <limits>

namespace ui {
namespace {

// sd_bus_get_timeout gives an absolute deadline on CLOCK_MONOTONIC in microseconds, so now must be
// read on the same clock and in the same unit.
std::uint64_t MonotonicMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1'000'000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000u;
}

}  // namespace

QtPortalBusPump::QtPortalBusPump(sd_bus* bus, QObject* parent)
    : QObject(parent), bus_(bus), timer_(new QTimer(this)) {
  const int fd = sd_bus_get_fd(bus_);
  readable_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
  writable_ = new QSocketNotifier(fd, QSocketNotifier::Write, this);
  writable_->setEnabled(false);
  timer_->setSingleShot(true);
  connect(readable_, &QSocketNotifier::activated, this, [this] { Dispatch(); });
  connect(writable_, &QSocketNotifier::activated, this, [this] { Dispatch(); });
  connect(timer_, &QTimer::timeout, this, [this] { Dispatch(); });
  Rearm();
}

// A zero delay runs Dispatch on the loop's next turn and replaces any pending deadline; that
// Dispatch then calls Rearm, which sets the real one again.
void QtPortalBusPump::Schedule() { timer_->start(0); }

void QtPortalBusPump::Dispatch() {
  // Each pass handles one message; stop when none is left (or the connection failed).
  int r = 0;
  while ((r = sd_bus_process(bus_, nullptr)) > 0) {
  }
  if (r < 0) {  // the connection is gone: nothing more will come, and nothing must spin
    readable_->setEnabled(false);
    writable_->setEnabled(false);
    timer_->stop();
    return;
  }
  Rearm();
}

void QtPortalBusPump::Rearm() {
  const int events = sd_bus_get_events(bus_);
  writable_->setEnabled(events > 0 && (events & POLLOUT) != 0);

  std::uint64_t deadline = std::numeric_limits<std::uint64_t>::max();
  // A failed query and the maximum value both mean that no deadline is pending, so the timer stays
  // stopped.
  if (sd_bus_get_timeout(bus_, &deadline) < 0 || deadline == std::numeric_limits<std::uint64_t>::max()) {
    timer_->stop();
    return;
  }
  const std::uint64_t now = MonotonicMicroseconds();
  // Rounds up to whole milliseconds so the timer never fires before the deadline: a deadline 2500
  // µs ahead gives (2500 + 999) / 1000 = 3 ms. A deadline already past gives 0, and the int clamp
  // keeps a far deadline from overflowing.
  const std::uint64_t waitMs = deadline > now ? (deadline - now + 999) / 1000 : 0;
  timer_->start(static_cast<int>(std::min<std::uint64_t>(waitMs, std::numeric_limits<int>::max())));
}

}  // namespace ui
