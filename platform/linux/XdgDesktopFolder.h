#pragma once
// The desktop folder as the desktop's own tools find it, without a toolkit: XDG_DESKTOP_DIR
// from user-dirs.dirs in the configuration folder, else "Desktop" in the home folder.
#include <string>

namespace linuxshell {

// home: $HOME; configHome: $XDG_CONFIG_HOME (null or empty: home + "/.config").
// The folder without a final "/"; empty when there is no home.
std::string XdgDesktopFolder(const char* home, const char* configHome);

}  // namespace linuxshell
