#pragma once
// What a name in the file system stands for, links not followed, and which names of a
// folder are taken (per platform: gfx/posix, gfx/win32).
#include <string>
#include <string_view>
#include <vector>

namespace gfx {

enum class TPathKind {
  pkNone,    // nothing bears the name
  pkFolder,  // a folder itself (not a link to one)
  pkOther,   // a file, a link (even a dangling one) or anything else
};

TPathKind PathKindOf(const std::string& path);

// Whether path names a folder one can save into: a folder, or a link to one (followed).
bool NamesFolder(const std::string& path);

// The paths that begin with namesStart (a folder's path and the start of names in it, such
// as "shots/pre"; the current folder when it has no folder part) and whose names are of
// kind pkOther, from one listing of the folder: their folder part spelled as in namesStart.
// Empty when the folder cannot be listed. On Windows names compare as PathKey says, and a
// name the ANSI code page cannot spell is left out (no path of the A functions names it).
std::vector<std::string> TakenPathsStartingWith(const std::string& namesStart);

// What the file system compares paths by: two spellings of a path name the same file when
// their keys are equal. POSIX: the bytes. Windows: the names case-insensitively, by the
// system's upper-case table (the A functions' text read in the ANSI code page).
std::string PathKey(std::string_view path);

}  // namespace gfx
