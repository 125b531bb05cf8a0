#pragma once
// The shell port for vantora-shot: the Linux shell's desktop folder and program file.
// A command line neither opens documents nor shows a folder chooser.
#include "platform/linux/LinuxShell.h"

namespace shot {

class CommandLineShell : public linuxshell::TLinuxShell {
 public:
  void ShellOpen(const std::string&) override {}
  std::optional<std::string> BrowseForFolder(const std::string&) override { return std::nullopt; }
};

}  // namespace shot
