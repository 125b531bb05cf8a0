#include "ui/win32/WindowProgram.h"

#include "platform/win32/WinText.h"

namespace ui {

WindowProgram::WindowProgram(HINSTANCE instance)
    : window_(instance),
      desktop_(window_.Handle()),
      shell_(window_.Handle()),
      program_(window_, window_, desktop_, shell_) {
  program_.Form().SetCodePage(win32::SystemCodePageRules());
  program_.Form().SetMaxPathBytes(MAX_PATH - 1);
  window_.SetHandlers(program_.Handlers(), program_.Runner());
}

void WindowProgram::Open(app::TCommandLine line, int showCommand) {
  window_.Create();
  // The folder field holds the ANSI code page's bytes, spelled exactly or refused.
  if (line.folder) line.folder = win32::AnsiFolderFromWide(win32::WideFromUtf8(*line.folder));
  program_.ShowSettings(line);
  window_.Show(showCommand);
  program_.StartIfAsked(line);
}

}  // namespace ui
