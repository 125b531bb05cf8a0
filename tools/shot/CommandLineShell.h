#pragma once
// The shell port for vantora-shot: the XDG desktop folder and the program's own file.
// A command line neither opens documents nor shows a folder chooser.
#include "app/ports/Shell.h"

namespace shot {

class CommandLineShell : public app::IShell {
 public:
  // The desktop folder (CSIDL_DESKTOPDIRECTORY), created when it does not exist yet, as
  // the window program does, so the defaults work on a fresh account.
  std::string SpecialFolderPath(int csidl) override;
  std::string ProgramFileName() override;
  void ShellOpen(const std::string&) override {}
  std::optional<std::string> BrowseForFolder(const std::string&) override { return std::nullopt; }
};

}  // namespace shot
