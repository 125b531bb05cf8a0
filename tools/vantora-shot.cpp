// vantora-shot: one capture as the window's hotkey takes it (capture, naming, save), for
// scripts and desktop key bindings; or into a named file, or onto standard output. Prints
// the path it wrote. An error is one line on stderr: exit status 1 when the capture or the
// save failed (no file left behind), 2 for a command line it cannot read.
#include "app/CommandLine.h"
#include "text/Language.h"
#include "text/ProcessText.h"
#include "tools/LibrarySearch.h"
#include "tools/shot/ShotRun.h"
#include "tools/shot/ShotSystem.h"

#include <exception>
#include <optional>
#include <string>

int main(int argc, char** argv) {
  tools::RestrictLibrarySearch();
  text::UseSystemLanguage();
  const app::TTextStreams streams{text::WriteOut, text::WriteErr};
  app::TCommandLine line;
  if (const std::optional<int> status =
          app::ReadCommandLine(app::TProgram::Shot, text::Arguments(argc, argv), line, streams))
    return *status;

  try {
    shot::TShotSystem system;
    system.SpellFileNames(line);
    return shot::RunShot(line, system.Place(), streams, text::WriteOutBytes);
  } catch (const std::exception& e) {  // no desktop to capture, or a name it cannot spell
    streams.err(app::ProgramMessage(app::TProgram::Shot, e.what()) + "\n");
    return 1;
  }
}
