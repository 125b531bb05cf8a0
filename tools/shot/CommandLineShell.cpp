/*
 * Answers only the desktop folder among the special folders, finding it from HOME and
 * XDG_CONFIG_HOME and creating it when missing; the program's path comes from the /proc/self/exe
 * link.
 */
#include "tools/shot/CommandLineShell.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "tools/shot/XdgDesktopFolder.h"

namespace shot {

std::string CommandLineShell::SpecialFolderPath(int csidl) {
  // Any other folder id gives an empty path.
  if (csidl != app::CSIDL_DESKTOPDIRECTORY) return {};
  const std::string desktop = XdgDesktopFolder(std::getenv("HOME"), std::getenv("XDG_CONFIG_HOME"));
  if (desktop.empty()) return {};
  std::error_code error;
  std::filesystem::create_directories(desktop, error);  // a failure shows when the file cannot be created
  return desktop;
}

std::string CommandLineShell::ProgramFileName() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  // A link that cannot be read gives an empty name.
  return error ? std::string() : exe.string();
}

}  // namespace shot
