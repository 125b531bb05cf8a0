/*
 * Forwards the tools' library-search restriction to the Windows platform layer.
 */
#include "tools/LibrarySearch.h"

#include "platform/win32/SystemLibraries.h"

namespace tools {

void RestrictLibrarySearch() { win32::SearchSystemLibrariesOnly(); }

}  // namespace tools
