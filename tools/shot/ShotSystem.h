#pragma once
// This system's side of one capture from the command line: its desktop and shell, and the
// command line's file names spelled as its file calls take them. tools/posix and
// tools/win32 each build one.
#include <memory>

#include "app/CommandLine.h"
#include "tools/shot/ShotRun.h"

namespace shot {

class TShotSystem {
 public:
  TShotSystem();
  ~TShotSystem();
  TShotSystem(const TShotSystem&) = delete;
  TShotSystem& operator=(const TShotSystem&) = delete;

  // The desktop is reached on first use: raises with the line the user reads where none
  // can be.
  TShotPlace Place();
  // --folder's and -o's names (UTF-8) in the file calls' spelling; raises with the line
  // the user reads for a name the system cannot spell.
  void SpellFileNames(app::TCommandLine& line) const;

 private:
  struct TParts;
  std::unique_ptr<TParts> parts_;
};

}  // namespace shot
