/*
 * Polls a condition until a deadline.
 */
#include "tests/support/WaitFor.h"

#include <thread>

namespace testsupport {

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
             std::chrono::milliseconds interval) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    if (condition()) return true;
    // A final poll at the deadline counts a condition that turned true during the last sleep.
    if (std::chrono::steady_clock::now() >= deadline) return condition();
    std::this_thread::sleep_for(interval);
  }
}

}  // namespace testsupport
