#pragma once
// What the program needs of the shell: special folders, its own file, opening a
// document, and the folder chooser.
#include <optional>
#include <string>

namespace app {

// The shell's identifier of the desktop's file-system folder.
constexpr int CSIDL_DESKTOPDIRECTORY = 16;

class IShell {
 public:
  virtual ~IShell() = default;

  // The file-system path of a special folder as the shell gives it (a trailing
  // separator may or may not be there; empty on failure).
  virtual std::string SpecialFolderPath(int csidl) = 0;
  // Called just before a capture is saved under `folder` (a folder's path with its
  // separator, or a prefix of names): where that is the desktop folder and it is missing,
  // makes it (a fresh Linux account has none yet), whichever save method chose it. Nothing
  // to do where the shell's folders always exist; a folder that cannot be made shows when
  // the file cannot be created.
  virtual void PrepareCaptureFolder(const std::string& folder) { (void)folder; }
  // The full path of the running program's file.
  virtual std::string ProgramFileName() = 0;
  // Opens a document with the desktop's opener; the result is not examined.
  virtual void ShellOpen(const std::string& path) = 0;
  // The folder chooser: directories only, starting at the top of the file system,
  // nothing preselected. The chosen folder's path, or nullopt when cancelled.
  virtual std::optional<std::string> BrowseForFolder(const std::string& title) = 0;
};

}  // namespace app
