/*
 * Builds the window, its desktop and the capture logic, wires the handlers, and opens the window.
 */
#include "ui/qt/WindowProgram.h"

namespace ui {

WindowProgram::WindowProgram(const road::TSessionEnvironment& environment, xcb_connection_t* x11)
    : desktop_(window_, environment, x11), program_(window_, window_, desktop_.Desktop(), shell_) {
  window_.SetHandlers(program_.Handlers(), program_.Runner());
}

void WindowProgram::Open(const app::TCommandLine& line) {
  window_.Create();
  // The settings reach the controls before the window shows, and before any requested start runs.
  program_.ShowSettings(line);
  window_.show();
  program_.StartIfAsked(line);
}

}  // namespace ui
