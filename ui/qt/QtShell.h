#pragma once
// The shell port of the window: the Linux shell's desktop folder and program file, the
// desktop's opener and Qt's folder chooser.
#include "platform/linux/LinuxShell.h"

class QWidget;

namespace ui {

class QtShell : public linuxshell::TLinuxShell {
 public:
  // owner: the window the folder chooser is modal to (may be null).
  explicit QtShell(QWidget* owner) : owner_(owner) {}

  void ShellOpen(const std::string& path) override;
  std::optional<std::string> BrowseForFolder(const std::string& title) override;

 private:
  QWidget* owner_;
};

}  // namespace ui
