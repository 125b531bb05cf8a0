/*
 * Answers the shell questions from the environment and /proc: the desktop folder comes from
 * XdgDesktopFolder, and PrepareCaptureFolder creates it only when the target folder is that
 * folder.
 */
#include "platform/linux/LinuxShell.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/gui_benri.h"
#include "platform/linux/XdgDesktopFolder.h"

namespace linuxshell {

std::string TLinuxShell::SpecialFolderPath(int csidl) {
  if (csidl != app::CSIDL_DESKTOPDIRECTORY) return {};
  return XdgDesktopFolder(std::getenv("HOME"), std::getenv("XDG_CONFIG_HOME"));
}

void TLinuxShell::PrepareCaptureFolder(const std::string& folder) {
  const std::string desktop = SpecialFolderPath(app::CSIDL_DESKTOPDIRECTORY);
  // The folder arrives with a trailing delimiter, so the desktop path is compared in that form.
  if (desktop.empty() || app::WithTrailingDelimiter(desktop) != folder) return;
  std::error_code error;
  std::filesystem::create_directory(desktop, error);  // a failure shows when the file cannot be created
}

std::string TLinuxShell::ProgramFileName() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : exe.string();
}

int ScreenNumberOfDisplay(const char* display) {
  if (display == nullptr) return 0;
  // With "host:0.1", the last colon and the dot after it give 1. Without a dot, or with text atoi
  // cannot read, the result is 0.
  const char* colon = std::strrchr(display, ':');
  const char* dot = colon ? std::strchr(colon, '.') : nullptr;
  return dot ? std::atoi(dot + 1) : 0;
}

}  // namespace linuxshell
