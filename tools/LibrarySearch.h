#pragma once
// Where the command-line programs may load libraries from at run time.

namespace tools {

// Called first thing in main: on Windows the search is limited to the system folder, so
// a library planted beside the program is never loaded; elsewhere there is nothing to do.
void RestrictLibrarySearch();

}  // namespace tools
