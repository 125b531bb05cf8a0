#pragma once
// The Qt window program as main runs it and the window's tests drive it: the window, its
// shell, the desktop the road table chooses, and the capture logic wired to them. Needs a
// QApplication.
#include "app/CommandLine.h"
#include "app/WindowProgram.h"
#include "platform/road/SessionEnvironment.h"
#include "ui/qt/MainWindow.h"
#include "ui/qt/ProgramDesktop.h"
#include "ui/qt/QtShell.h"

struct xcb_connection_t;

namespace ui {

class WindowProgram {
 public:
  // x11: Qt's X connection, or null (offscreen); the environment's DISPLAY names it. Raises
  // road::ERoadRefused with the line the user reads where the road VANTORA_DESKTOP forces
  // cannot start.
  WindowProgram(const road::TSessionEnvironment& environment, xcb_connection_t* x11);
  ~WindowProgram() { window_.close(); }
  WindowProgram(const WindowProgram&) = delete;
  WindowProgram& operator=(const WindowProgram&) = delete;

  // Creates and shows the window with the command line's settings; --start presses Start.
  void Open(const app::TCommandLine& line);

  MainWindow& Window() { return window_; }
  ProgramDesktop& Desktop() { return desktop_; }

 private:
  MainWindow window_;
  QtShell shell_{&window_};
  ProgramDesktop desktop_;
  app::TWindowProgram program_;
};

}  // namespace ui
