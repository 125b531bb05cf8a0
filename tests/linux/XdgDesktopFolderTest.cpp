// The Linux shell pieces: the desktop folder without a toolkit (the user's directories
// file, else ~/Desktop) and the screen DISPLAY names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/TempDir.h"
#include "platform/linux/LinuxShell.h"
#include "platform/linux/XdgDesktopFolder.h"

namespace {

// Each case writes its own user-dirs.dirs, or none, into a new home folder, so no case sees
// another's file; "HOME" stands for that folder because its path is only known at run time.
TEST(XdgDesktopFolder, UserDirsFileElseDesktopInTheHomeFolder) {
  struct Case {
    const char* userDirs;  // null: no file
    const char* expected;  // with "HOME" standing for the home folder
  };
  const Case cases[] = {
      {nullptr, "HOME/Desktop"},
      {"XDG_DESKTOP_DIR=\"$HOME/デスクトップ\"\n", "HOME/デスクトップ"},
      {"# written by xdg-user-dirs-update\nXDG_DOWNLOAD_DIR=\"$HOME/dl\"\nXDG_DESKTOP_DIR=\"/srv/desk/\"\n", "/srv/desk"},
      {"XDG_DESKTOP_DIR=\"$HOME\"\n", "HOME"},
      {"XDG_DESKTOP_DIR=\"relative\"\n", "HOME/Desktop"},  // neither absolute nor under $HOME
      {"XDG_DESKTOP_DIR=$HOME/unquoted\n", "HOME/Desktop"},
      {"XDG_DOWNLOAD_DIR=\"$HOME/dl\"\n", "HOME/Desktop"},
  };
  for (const Case& c : cases) {
    testsupport::TempDir home;
    if (c.userDirs) {
      std::filesystem::create_directories(home.Path() + "/.config");
      std::ofstream(home.Path() + "/.config/user-dirs.dirs") << c.userDirs;
    }
    std::string expected = c.expected;
    // substr(4) keeps what follows the four letters, so "HOME/Desktop" becomes the path plus
    // "/Desktop" and a plain "HOME" becomes the path itself.
    if (expected.starts_with("HOME")) expected = home.Path() + expected.substr(4);
    // With the config argument null, the file is looked for in the home folder's .config, as the
    // cases above show.
    EXPECT_EQ(linuxshell::XdgDesktopFolder(home.Path().c_str(), nullptr), expected) << (c.userDirs ? c.userDirs : "-");
  }
}

TEST(XdgDesktopFolder, ConfigFolderFromTheEnvironmentAndNoHome) {
  testsupport::TempDir home, config;
  std::ofstream(config.Path() + "/user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n";
  // A given config folder is read directly, and $HOME still expands to the home argument.
  EXPECT_EQ(linuxshell::XdgDesktopFolder(home.Path().c_str(), config.Path().c_str()), home.Path() + "/Schreibtisch");
  // A trailing slash on the home folder is not doubled in the result, and an empty config folder
  // finds no file.
  EXPECT_EQ(linuxshell::XdgDesktopFolder((home.Path() + "/").c_str(), ""), home.Path() + "/Desktop");
  // With no home folder, null or empty, the result is an empty string rather than a guessed path.
  EXPECT_EQ(linuxshell::XdgDesktopFolder(nullptr, nullptr), "");
  EXPECT_EQ(linuxshell::XdgDesktopFolder("", nullptr), "");
}

TEST(ScreenNumberOfDisplay, TheNumberAfterTheDotOfTheDisplay) {
  // The cases include a bracketed IPv6 host whose colons precede the display's, a socket path, and
  // empty or null input, all of which give screen 0 except where a dot follows the display number.
  const std::pair<const char*, int> cases[] = {{":0", 0},       {":0.1", 1},  {"host:10.2", 2}, {"[::1]:0.3", 3},
                                               {"/tmp/x.0", 0}, {"", 0},      {nullptr, 0}};
  for (const auto& [display, screen] : cases)
    EXPECT_EQ(linuxshell::ScreenNumberOfDisplay(display), screen) << (display ? display : "null");
}

}  // namespace
