#include "platform/linux/XdgDesktopFolder.h"

#include <fstream>
#include <optional>

namespace linuxshell {
namespace {

// The value of XDG_DESKTOP_DIR="..." in the file, "$HOME" expanded; nullopt when the file
// does not name one, or names one that is neither absolute nor under $HOME.
std::optional<std::string> FromUserDirs(const std::string& file, const std::string& home) {
  std::ifstream in(file);
  std::optional<std::string> found;
  for (std::string line; std::getline(in, line);) {
    constexpr std::string_view key = "XDG_DESKTOP_DIR=\"";
    if (!line.starts_with(key) || line.size() < key.size() + 1 || line.back() != '"') continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    if (value == "$HOME" || value.starts_with("$HOME/")) value = home + value.substr(5);
    if (value.starts_with('/')) found = value;  // the last line that names one counts
  }
  return found;
}

}  // namespace

std::string XdgDesktopFolder(const char* home, const char* configHome) {
  if (home == nullptr || *home == '\0') return {};
  std::string homeFolder = home;
  while (homeFolder.size() > 1 && homeFolder.back() == '/') homeFolder.pop_back();
  const std::string config =
      configHome != nullptr && *configHome != '\0' ? std::string(configHome) : homeFolder + "/.config";
  std::string desktop = FromUserDirs(config + "/user-dirs.dirs", homeFolder).value_or(homeFolder + "/Desktop");
  while (desktop.size() > 1 && desktop.back() == '/') desktop.pop_back();
  return desktop;
}

}  // namespace linuxshell
