// The Windows program: the Win32 window, the capture logic, the desktop and the shell.
#include "app/ApplicationErrors.h"
#include "app/CommandLine.h"
#include "app/MainForm.h"
#include "platform/win32/SystemLibraries.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32Shell.h"
#include "platform/win32/WinText.h"
#include "text/Language.h"
#include "text/ProcessText.h"
#include "app/HotkeyStateDesktop.h"
#include "ui/win32/MainWindow.h"

#include <exception>
#include <optional>
#include <string>

#include <objbase.h>
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  // Before anything can load a library: a planted one beside the program is never taken.
  win32::SearchSystemLibrariesOnly();

  // The shell's folder browser needs a single-threaded apartment.
  text::UseSystemLanguage();
  // --help and --version print (to the console it was started from) and end; a usage
  // error ends with its line and status 2, no window opened.
  app::TCommandLine commandLine;
  if (const std::optional<int> status = app::ReadCommandLine(app::TProgram::Window, text::Arguments(0, nullptr),
                                                             commandLine, {text::WriteOut, text::WriteErr}))
    return *status;

  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

  int status = 0;
  try {
    ui::MainWindow window(instance);
    win32::Win32Desktop desktop(window.Handle());
    win32::Win32Shell shell(window.Handle());

    // The hotkey field shows whether the system took the combination.
    app::THotkeyStateDesktop shownDesktop(desktop,
                                          [&](const app::THotkeyOutcome& outcome) { window.ShowHotkeyOutcome(outcome); });
    app::TfrmMain form(window, shownDesktop, shell);
    form.SetCodePage(win32::SystemCodePageRules());
    form.SetMaxPathBytes(MAX_PATH - 1);
    app::THandlerErrors errors(window, shell, shownDesktop);
    window.SetHandlers(app::HandlersOf(form), [&](const std::function<void()>& handler) { errors.Run(handler); });

    window.Create();
    // The folder field holds the ANSI code page's bytes, spelled exactly or refused.
    if (commandLine.folder) commandLine.folder = win32::AnsiFolderFromWide(win32::WideFromUtf8(*commandLine.folder));
    app::ShowCommandLineSettings(window, commandLine);
    window.Show(showCommand);
    if (commandLine.start) errors.Run([&] { form.btnStartClick(); });
    status = window.RunMessageLoop();
  } catch (const std::exception& error) {
    // The program cannot go on (its window could not be made): say so and end.
    text::WriteErr(std::string(error.what()) + "\n");
    const std::string caption = app::ErrorBoxCaption(win32::Win32Shell(nullptr).ProgramFileName());
    MessageBoxW(nullptr, win32::WideFromUtf8(app::ErrorBoxMessage(error.what())).c_str(),
                win32::WideFromAnsi(caption).c_str(), MB_OK | MB_ICONSTOP);
    status = 1;
  }
  CoUninitialize();
  return status;
}
