#pragma once
// The top-level error handling: an error that escapes a handler is shown in the error box
// and the program carries on.
#include <functional>
#include <string>
#include <string_view>

#include "app/ports/Desktop.h"
#include "app/ports/ErrorBox.h"
#include "app/ports/Shell.h"

namespace app {

// The message as the box shows it: "." appended when the last character sorts after ".".
std::string ErrorBoxMessage(std::string_view message);
// The box's caption: the program file's name without folder and extension, its first
// character as it is and every later letter in lower case.
std::string ErrorBoxCaption(std::string_view programFileName);

// Runs the window's handlers. An error escaping one is shown in the error box, whose own
// event loop runs further handlers while it is open (a press there still saves its
// capture); then Run returns normally. One box at a time: an error while the box is open
// beeps instead of opening a box inside the box, so presses in quick succession into a
// failing folder cannot stack boxes without end.
class THandlerErrors {
 public:
  // desktop: its beep stands for an error while the box is open.
  THandlerErrors(IErrorBox& box, IShell& shell, IDesktop& desktop) : box_(box), shell_(shell), desktop_(desktop) {}
  THandlerErrors(const THandlerErrors&) = delete;
  THandlerErrors& operator=(const THandlerErrors&) = delete;

  void Run(const std::function<void()>& handler);

 private:
  IErrorBox& box_;
  IShell& shell_;
  IDesktop& desktop_;
  bool boxOpen_ = false;
};

}  // namespace app
