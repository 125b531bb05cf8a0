#pragma once
// The Windows window program as main runs it: the window, the Windows desktop and shell on
// it, and the capture logic wired to them with the system's code page and path limit.
#include "app/CommandLine.h"
#include "app/WindowProgram.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32Shell.h"
#include "ui/win32/MainWindow.h"

#include <windows.h>

namespace ui {

class WindowProgram {
 public:
  // Raises std::runtime_error with the text the user reads when the window cannot be made.
  explicit WindowProgram(HINSTANCE instance);
  WindowProgram(const WindowProgram&) = delete;
  WindowProgram& operator=(const WindowProgram&) = delete;

  // Creates and shows the window with the command line's settings; --start presses Start.
  void Open(app::TCommandLine line, int showCommand);
  // Runs the window until it closes; the program's exit status.
  int Run() { return window_.RunMessageLoop(); }

 private:
  MainWindow window_;
  win32::Win32Desktop desktop_;
  win32::Win32Shell shell_;
  app::TWindowProgram program_;
};

}  // namespace ui
