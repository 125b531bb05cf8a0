#pragma once
// The programs' command lines, read by one parser: the window (vantora) takes the
// window's settings and --start; vantora-shot takes the same settings and what one capture
// from a script needs (-o, --delay, --beep). Both take --help and --version. An option of
// one program given to the other is an unknown argument there.
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "app/ports/MainWindowView.h"

namespace app {

enum class TProgram { Window, Shot };

// The program's name as its messages start ("vantora", "vantora-shot").
std::string_view ProgramName(TProgram program);

// A command line that cannot be read. The message is the line the user reads, after the
// program's name.
class EUsage : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The hotkey controls --hotkey gives ("Ctrl+Shift+P"): modifier names (Ctrl or Control, Shift, Alt, Win or Super, any case) each followed by
// "+", then one character naming a key (HotkeyVirtualKey); nullopt when the text is not
// such a combination. "Ctrl++" is Ctrl with the "+" key; the key is kept as typed.
std::optional<THotkeyControls> ParseHotkeyCombination(std::string_view text);

struct TCommandLine {
  enum class Action { Run, Help, Version };
  Action action = Action::Run;
  // The settings given; an absent one keeps the window's default.
  std::optional<CaptureArea> area;
  std::optional<OutputFormat> format;
  std::optional<SaveMethod> save;   // --folder alone implies smFolder
  std::optional<std::string> folder;
  // The window's.
  std::optional<THotkeyControls> hotkey;
  bool start = false;
  // vantora-shot's.
  std::optional<std::string> output;  // -o FILE; "-" is standard output
  double delaySeconds = 0;
  bool beep = false;

  bool WritesToStandardOutput() const { return output == "-"; }
};

// Reads the arguments after the program's name. Raises EUsage with the user's line.
TCommandLine ParseCommandLine(TProgram program, std::span<const std::string> args);

// The --help text, ending in a newline.
std::string Usage(TProgram program);

// The --version line of a program of this release ("vantora 1.0.0"), ending in a newline.
std::string VersionLine(std::string_view programName);

// A message of the program: its name, ": ", the text.
std::string ProgramMessage(TProgram program, std::string_view text);

// Where a program writes its text: standard output and standard error (the Windows
// programs write them to the console they were started from). Each says whether the
// text was written whole.
struct TTextStreams {
  std::function<bool(std::string_view)> out;
  std::function<bool(std::string_view)> err;
};

// A program's start: reads its command line into line. For --help and --version it writes
// the text to out, for a usage error its line to err, and returns the exit status (0, or
// 2); nullopt when the program goes on.
std::optional<int> ReadCommandLine(TProgram program, std::span<const std::string> args, TCommandLine& line,
                                   const TTextStreams& streams);

// Sets the window's controls to the settings the command line gives (the folder field to
// --folder's text as given); the others keep what they show. No handler runs.
void ShowCommandLineSettings(IMainWindowView& view, const TCommandLine& line);

}  // namespace app
