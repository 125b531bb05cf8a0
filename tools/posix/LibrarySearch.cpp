#include "tools/LibrarySearch.h"

namespace tools {

// The ELF loader searches only the system's and the binary's configured paths (no rpath
// of $ORIGIN here), never the program's folder: nothing to restrict.
void RestrictLibrarySearch() {}

}  // namespace tools
