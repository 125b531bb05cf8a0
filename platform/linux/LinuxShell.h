#pragma once
// The shell pieces every Linux program of ours shares, so the window and vantora-shot
// can never disagree on them: the desktop folder, the program's own file and the screen
// that DISPLAY names. Opening a document and choosing a folder are the toolkit's.
#include "app/ports/Shell.h"

namespace linuxshell {

class TLinuxShell : public app::IShell {
 public:
  // The desktop folder (CSIDL_DESKTOPDIRECTORY) of $HOME and $XDG_CONFIG_HOME, created when
  // it does not exist yet, as the desktop's own tools would, so the defaults work on a
  // fresh account. Empty for any other folder, or without a home.
  std::string SpecialFolderPath(int csidl) override;
  // The running executable (/proc/self/exe); empty when the system does not say.
  std::string ProgramFileName() override;
};

// The screen number a DISPLAY text names (":0.1" is screen 1); 0 when it names none.
int ScreenNumberOfDisplay(const char* display);

}  // namespace linuxshell
