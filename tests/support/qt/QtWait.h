#pragma once
// Waiting on Qt's event loop in GoogleTest suites. QtTest's QTRY_ macros report to QtTest:
// under GoogleTest a failed one only returns from the test, which then passes. Assert on
// WaitUntil instead.
#include <QDeadlineTimer>
#include <QTest>
#include <functional>

namespace qtwait {

// Runs the event loop until the condition holds or timeoutMs pass; whether it held.
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 5000) {
  const QDeadlineTimer deadline(timeoutMs);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QTest::qWait(10);
  }
  return true;
}

}  // namespace qtwait
