#pragma once
// Small shell helpers: special folders, the program's own folder, opening a document.
// Folder paths returned here always end in the separator (PathDelimiter: "/", or "\" on
// Windows; "/" in the comments below).
#include <string>

#include "gfx/PathDelimiters.h"
#include "app/ports/Shell.h"

namespace app {

using gfx::NameDelimiters;
using gfx::PathDelimiter;

// The special folder's path as the shell gives it (up to a zero byte), with "/" appended
// when it does not end in one; an empty answer becomes "/".
std::string GetSpecialFolderPath(IShell& shell, int csidl);
// The desktop's file-system folder.
std::string GetDesktopPath(IShell& shell);
// The folder of the running program's file, cut after its last "/" (or ":" on Windows), kept.
std::string GetProgramPath(IShell& shell);
// Where "?" finds the ReadMe: ReadMe-<language>.txt in the window's language where it is
// shipped (ReadMe-ja.txt on Windows), else ReadMe.txt; each beside the program (a build
// tree, the Windows folder) or else in the installed data folder ../share/vantora/ next
// to the program's folder. When none is there, ReadMe.txt beside the program (opening it
// then fails silently).
std::string GetReadMePath(IShell& shell);
// Asks the shell to open a document; the outcome is not examined.
void ShellOpen(IShell& shell, const std::string& path);

// text with "/" appended when its last character is not "/" (so "" becomes "/").
std::string WithTrailingDelimiter(std::string text);

}  // namespace app
