/*
 * Builds the view from parsed options, keeping a copy and giving any folder its trailing
 * delimiter.
 */
#include "tools/shot/CommandLineView.h"

#include "app/gui_benri.h"

namespace shot {

CommandLineView::CommandLineView(const TShotOptions& options)
    : options_(options), dir_(options.folder ? app::WithTrailingDelimiter(*options.folder) : std::string()) {}

}  // namespace shot
