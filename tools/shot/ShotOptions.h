#pragma once
// vantora-shot's command line: [--area window|client|desktop] [--format bmp|png|gif|jpg]
// [--folder DIR] [--beep], or --help, or --version. "--name=value" works too.
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "app/CaptureRequest.h"

namespace shot {

// A command line that cannot be read; the message is the line the user reads.
class EShotUsage : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TShotOptions {
  enum class Action { Capture, Help, Version };
  Action action = Action::Capture;
  // The window's defaults: the active window with its frame, BMP, the desktop folder.
  app::CaptureArea area = app::caActiveWindow;
  app::OutputFormat format = app::ofBMP;
  std::optional<std::string> folder;  // the folder method when given
  bool beep = false;
};

TShotOptions ParseShotOptions(std::span<const std::string> args);

// The capture the options ask for: the folder method where a folder is given, with the
// final "/" a script writer means, else the desktop.
app::TCaptureRequest CaptureRequestOf(const TShotOptions& options);

// The --help text.
std::string ShotUsage();

}  // namespace shot
