#pragma once
// The main window as the capture logic sees it: the state of every control, read at
// the moment a handler runs, and the window's own actions.
// ui/qt and ui/win32 implement it over real controls; tests use a plain fake. The error
// box is a port of its own (ErrorBox.h).
#include <string>

#include "output/OutputFormat.h"

namespace app {

// The radio groups, read as enumerations whose ordinals are the item indexes.
enum CaptureArea { caActiveWindow, caActiveClient, caDesktop };
enum SaveMethod { smDesktop, smFolder };
using output::OutputFormat;
using enum output::OutputFormat;

class IMainWindowView {
 public:
  virtual ~IMainWindowView() = default;

  virtual bool chkCtrl() const = 0;
  virtual bool chkShift() const = 0;
  virtual bool chkAlt() const = 0;
  virtual bool chkWin() const = 0;
  // Texts are byte strings in the capture road's encoding: UTF-8 on Linux, the ANSI code
  // page on Windows.
  virtual std::string edtHot() const = 0;
  virtual std::string edtDir() const = 0;
  virtual void SetEdtDir(const std::string& text) = 0;
  virtual CaptureArea radioArea() const = 0;
  virtual SaveMethod radioSave() const = 0;
  virtual OutputFormat radioFormat() const = 0;

  virtual void Minimize() = 0;
};

}  // namespace app
