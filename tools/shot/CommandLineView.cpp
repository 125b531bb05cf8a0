#include "tools/shot/CommandLineView.h"

#include <cstdio>

#include "app/gui_benri.h"

namespace shot {

CommandLineView::CommandLineView(const TShotOptions& options)
    : options_(options), dir_(options.folder ? app::WithTrailingDelimiter(*options.folder) : std::string()) {}

void CommandLineView::ShowErrorBox(const std::string& caption, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), message.c_str());
}

}  // namespace shot
