#pragma once
// The top-level error box of a window program: what THandlerErrors shows an escaped error in.
#include <string>

namespace app {

class IErrorBox {
 public:
  virtual ~IErrorBox() = default;
  // Stop icon, OK button. Runs its own event loop, in which queued hotkey presses are
  // still handled.
  virtual void ShowErrorBox(const std::string& caption, const std::string& message) = 0;
};

}  // namespace app
