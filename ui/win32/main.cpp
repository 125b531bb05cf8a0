// The Windows program: reads its command line, then opens the window program.
#include "app/ApplicationErrors.h"
#include "app/CommandLine.h"
#include "platform/win32/SystemLibraries.h"
#include "platform/win32/Win32Shell.h"
#include "platform/win32/WinText.h"
#include "text/Language.h"
#include "text/ProcessText.h"
#include "ui/win32/WindowProgram.h"

#include <exception>
#include <optional>
#include <string>

#include <objbase.h>
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  // Before anything can load a library: a planted one beside the program is never taken.
  win32::SearchSystemLibrariesOnly();

  text::UseSystemLanguage();
  // --help and --version print (to the console it was started from) and end; a usage
  // error ends with its line and status 2, no window opened.
  app::TCommandLine commandLine;
  if (const std::optional<int> status = app::ReadCommandLine(app::TProgram::Window, text::Arguments(0, nullptr),
                                                             commandLine, {text::WriteOut, text::WriteErr}))
    return *status;

  // The shell's folder browser needs a single-threaded apartment.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

  int status = 0;
  try {
    ui::WindowProgram program(instance);
    program.Open(commandLine, showCommand);
    status = program.Run();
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
