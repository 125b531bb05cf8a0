// The Windows program: the Win32 window, the capture logic, the desktop and the shell.
#include "app/ApplicationErrors.h"
#include "app/MainForm.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32Shell.h"
#include "platform/win32/WinText.h"
#include "text/Language.h"
#include "ui/win32/MainWindow.h"

#include <objbase.h>
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  // The shell's folder browser needs a single-threaded apartment.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  text::UseSystemLanguage();

  int status = 0;
  {
    ui::MainWindow window(instance);
    win32::Win32Desktop desktop(window.Handle());
    win32::Win32Shell shell(window.Handle());

    app::TfrmMain form(window, desktop, shell);
    form.SetCodePage(win32::SystemCodePageRules());
    window.SetHandlers(app::HandlersOf(form),
        [&](const std::function<void()>& handler) { app::RunHandler(window, shell, handler); });

    window.Create();
    window.Show(showCommand);
    status = window.RunMessageLoop();
  }
  CoUninitialize();
  return status;
}
