#pragma once
// One capture from the command line, as vantora-shot's options ask: after the delay and
// the bell, the capture goes to the next numbered name (as the hotkey's does), to the file
// -o names (replaced whole), or to standard output ("-o -").
#include <cstddef>
#include <functional>
#include <string_view>

#include "app/CaptureRequest.h"
#include "app/CommandLine.h"
#include "app/ports/Desktop.h"
#include "app/ports/Shell.h"

namespace shot {

// What the capture runs on: the desktop and shell of this system and how it spells names.
struct TShotPlace {
  app::IDesktop& desktop;
  app::IShell& shell;
  app::TCodePage codePage = app::TCodePage::cpUTF8;
  std::size_t maxPathBytes = 0;  // TCaptureRequest::maxPathBytes
};

// The save the options ask for, where -o is not given: the folder method with --folder
// (with its final separator: a script names a folder, never a prefix) or --save folder
// (the desktop folder), else the desktop method.
app::TCaptureRequest CaptureRequestOf(const app::TCommandLine& line, app::IShell& shell);

// Runs the capture; writes the path it saved (or the picture) to streams.out and an error
// to streams.err, one line after the program's name. Returns the exit status: 0 saved,
// 1 the capture or the save failed (nothing left behind).
// writePicture puts the picture's bytes on standard output, saying whether all went.
int RunShot(const app::TCommandLine& line, const TShotPlace& place, const app::TTextStreams& streams,
            const std::function<bool(std::string_view)>& writePicture);

}  // namespace shot
