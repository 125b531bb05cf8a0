#include "app/gui_benri.h"

#include "gfx/PathKind.h"
#include "text/Catalogue.h"

namespace app {
namespace {

constexpr char ReadMeStem[] = "ReadMe";
constexpr char ReadMeExtension[] = ".txt";

// Asked of the system with the path's own bytes: the C library's conversion would read a
// Windows path in its own encoding, not the ANSI code page the path is spelled in, and
// miss every folder with a name outside ASCII.
bool IsFile(const std::string& path) { return gfx::PathKindOf(path) == gfx::TPathKind::pkOther; }

// The folder a folder path (ending in the separator) lies in, with its separator; the
// folder itself when it has none ("/").
std::string ParentFolder(const std::string& folder) {
  if (folder.size() < 2) return folder;
  const std::size_t slash = folder.find_last_of(NameDelimiters, folder.size() - 2);
  return slash == std::string::npos ? folder : folder.substr(0, slash + 1);
}

// The text up to its first zero byte, as a fixed-size answer buffer would hold it.
std::string UpToZero(std::string text) {
  const std::size_t zero = text.find('\0');
  if (zero != std::string::npos) text.resize(zero);
  return text;
}

}  // namespace

std::string WithTrailingDelimiter(std::string text) {
  if (text.empty() || text.back() != PathDelimiter) text.push_back(PathDelimiter);
  return text;
}

std::string GetSpecialFolderPath(IShell& shell, int csidl) {
  return WithTrailingDelimiter(UpToZero(shell.SpecialFolderPath(csidl)));
}

std::string GetDesktopPath(IShell& shell) { return GetSpecialFolderPath(shell, CSIDL_DESKTOPDIRECTORY); }

std::string GetProgramPath(IShell& shell) {
  const std::string file = UpToZero(shell.ProgramFileName());
  const std::size_t slash = file.find_last_of(NameDelimiters);
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

std::string GetReadMePath(IShell& shell) {
  const std::string programPath = GetProgramPath(shell);
  // The installed data folder: share/vantora/ beside the program's folder.
  const std::string installedPath = ParentFolder(programPath) + "share" + PathDelimiter + "vantora" + PathDelimiter;
  // The ReadMe in the window's language (ReadMe-ja.txt) where one is shipped, else ReadMe.txt.
  const std::string inLanguage = std::string(ReadMeStem) + "-" + std::string(text::Language()) + ReadMeExtension;
  const std::string plain = std::string(ReadMeStem) + ReadMeExtension;
  for (const std::string& name : {inLanguage, plain})
    for (const std::string& folder : {programPath, installedPath})
      if (IsFile(folder + name)) return folder + name;
  return programPath + plain;
}

void ShellOpen(IShell& shell, const std::string& path) { shell.ShellOpen(path); }

}  // namespace app
