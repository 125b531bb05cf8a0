#pragma once
// The shell pieces every Linux program of ours shares, so the window and vantora-shot
// can never disagree on them: the desktop folder, the program's own file and the screen
// that DISPLAY names. Opening a document and choosing a folder are the toolkit's.
#include "app/ports/Shell.h"

namespace linuxshell {

class TLinuxShell : public app::IShell {
 public:
  // The desktop folder (CSIDL_DESKTOPDIRECTORY) of $HOME and $XDG_CONFIG_HOME, whether or
  // not it exists. Empty for any other folder, or without a home.
  std::string SpecialFolderPath(int csidl) override;
  // Makes the desktop folder when a capture goes there and it is missing, so the defaults
  // work on a fresh account. Only its last component: a folder under a missing parent (an
  // unmounted drive's) is not made, and the save then says the file cannot be created.
  void PrepareCaptureFolder(const std::string& folder) override;
  // The running executable (/proc/self/exe); empty when the system does not say.
  std::string ProgramFileName() override;
};

// The screen number a DISPLAY text names (":0.1" is screen 1); 0 when it names none.
int ScreenNumberOfDisplay(const char* display);

}  // namespace linuxshell
