#pragma once
// The window program's logic wired once, for every toolkit: the hotkey field shows what the
// desktop says of the hotkey, every handler runs under the error box, and the command
// line's settings are shown in the window before it opens. The toolkit's program (ui/qt,
// ui/win32) makes the window, the desktop and the shell, and hands them here.
#include <functional>

#include "app/ApplicationErrors.h"
#include "app/CommandLine.h"
#include "app/FormHandlers.h"
#include "app/HotkeyStateDesktop.h"
#include "app/MainForm.h"
#include "app/ports/Desktop.h"
#include "app/ports/ErrorBox.h"
#include "app/ports/MainWindowView.h"
#include "app/ports/Shell.h"

namespace app {

class TWindowProgram {
 public:
  // The window, desktop and shell outlive this object.
  TWindowProgram(IMainWindowView& window, IErrorBox& box, IDesktop& desktop, IShell& shell)
      : window_(window),
        shown_(desktop, [&window](const THotkeyOutcome& outcome) { window.ShowHotkeyOutcome(outcome); }),
        form_(window, shown_, shell),
        errors_(box, shell, shown_) {}
  TWindowProgram(const TWindowProgram&) = delete;
  TWindowProgram& operator=(const TWindowProgram&) = delete;

  TfrmMain& Form() { return form_; }
  // What the window's events run, and the runner they go through.
  TFormHandlers Handlers() { return HandlersOf(form_); }
  THandlerRunner Runner() {
    return [this](const std::function<void()>& handler) { errors_.Run(handler); };
  }

  // After the window's FormCreate, before it is shown: the settings the command line gave.
  void ShowSettings(const TCommandLine& line) { ShowCommandLineSettings(window_, line); }
  // After the window is shown: --start presses Start, as the user would.
  void StartIfAsked(const TCommandLine& line) {
    if (line.start) errors_.Run([this] { form_.btnStartClick(); });
  }

 private:
  IMainWindowView& window_;
  THotkeyStateDesktop shown_;  // the desktop the form and the box use
  TfrmMain form_;
  THandlerErrors errors_;
};

}  // namespace app
