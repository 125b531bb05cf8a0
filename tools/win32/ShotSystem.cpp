#include "tools/shot/ShotSystem.h"

#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32Shell.h"
#include "platform/win32/WinText.h"

#include <windows.h>

namespace shot {

// No window of its own: the capture takes the foreground window (the console it was
// started from, unless --delay gave time to pick another), and the shell's questions have
// no owner. Neither the folder browser nor a document is ever opened from here.
struct TShotSystem::TParts {
  win32::Win32Desktop desktop{nullptr};
  win32::Win32Shell shell{nullptr};
};

TShotSystem::TShotSystem() : parts_(std::make_unique<TParts>()) {}
TShotSystem::~TShotSystem() = default;

// Titles in the ANSI code page, whole paths no longer than the A calls take.
TShotPlace TShotSystem::Place() {
  return {parts_->desktop, parts_->shell, win32::SystemCodePageRules(), MAX_PATH - 1};
}

// The file calls take the ANSI code page's bytes, spelled exactly or refused.
void TShotSystem::SpellFileNames(app::TCommandLine& line) const {
  for (std::optional<std::string>* name : {&line.folder, &line.output}) {
    if (*name && **name != "-") **name = win32::AnsiFolderFromWide(win32::WideFromUtf8(**name));
  }
}

}  // namespace shot
