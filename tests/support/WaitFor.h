#pragma once
// Waiting in tests for what another process does: polling a condition with a deadline.
#include <chrono>
#include <functional>

namespace testsupport {

// Polls until the condition holds or the timeout passes; the result of the last poll.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(60),
             std::chrono::milliseconds interval = std::chrono::milliseconds(50));

}  // namespace testsupport
