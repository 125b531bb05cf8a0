// The Windows program: the Win32 window, the capture logic, the desktop and the shell.
#include "app/ApplicationErrors.h"
#include "app/MainForm.h"
#include "platform/win32/SystemLibraries.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32Shell.h"
#include "platform/win32/WinText.h"
#include "text/Language.h"
#include "app/HotkeyStateDesktop.h"
#include "ui/win32/MainWindow.h"

#include <cstdio>
#include <exception>
#include <string>

#include <objbase.h>
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  // Before anything can load a library: a planted one beside the program is never taken.
  win32::SearchSystemLibrariesOnly();

  // The shell's folder browser needs a single-threaded apartment.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  text::UseSystemLanguage();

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
    app::THandlerErrors errors(window, shell, desktop);
    window.SetHandlers(app::HandlersOf(form), [&](const std::function<void()>& handler) { errors.Run(handler); });

    window.Create();
    window.Show(showCommand);
    status = window.RunMessageLoop();
  } catch (const std::exception& error) {
    // The program cannot go on (its window could not be made): say so and end.
    std::fprintf(stderr, "%s\n", error.what());
    const std::string caption = app::ErrorBoxCaption(win32::Win32Shell(nullptr).ProgramFileName());
    MessageBoxW(nullptr, win32::WideFromUtf8(app::ErrorBoxMessage(error.what())).c_str(),
                win32::WideFromAnsi(caption).c_str(), MB_OK | MB_ICONSTOP);
    status = 1;
  }
  CoUninitialize();
  return status;
}
