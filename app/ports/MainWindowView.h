#pragma once
// The main window as the capture logic sees it: the state of every control, read at
// the moment a handler runs, and the window's own actions.
// ui/qt and ui/win32 implement it over real controls; tests use a plain fake. The error
// box is a port of its own (ErrorBox.h).
#include <string>

#include "app/ports/Desktop.h"
#include "output/OutputFormat.h"

namespace app {

// The radio groups, read as enumerations whose ordinals are the item indexes.
enum CaptureArea { caActiveWindow, caActiveClient, caDesktop };
enum SaveMethod { smDesktop, smFolder };
using output::OutputFormat;
using enum output::OutputFormat;

// The hotkey row's controls: the four modifier boxes and the key field's text.
struct THotkeyControls {
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
  bool win = false;
  std::string key;
  bool operator==(const THotkeyControls&) const = default;
};

class IMainWindowView {
 public:
  virtual ~IMainWindowView() = default;

  virtual bool chkCtrl() const = 0;
  virtual bool chkShift() const = 0;
  virtual bool chkAlt() const = 0;
  virtual bool chkWin() const = 0;
  // The hotkey field's text is UTF-8 everywhere: it names a key, never a file.
  virtual std::string edtHot() const = 0;
  // The folder field's text is a byte string in the capture road's encoding: UTF-8 on
  // Linux, the ANSI code page on Windows.
  virtual std::string edtDir() const = 0;
  virtual void SetEdtDir(const std::string& text) = 0;
  virtual CaptureArea radioArea() const = 0;
  virtual SaveMethod radioSave() const = 0;
  virtual OutputFormat radioFormat() const = 0;

  // The settings a command line gives (vantora --hotkey ...), set as the window starts:
  // no handler runs for them.
  virtual void SetHotkeyControls(const THotkeyControls& controls) = 0;
  virtual void SetRadioArea(CaptureArea area) = 0;
  virtual void SetRadioSave(SaveMethod method) = 0;
  virtual void SetRadioFormat(OutputFormat format) = 0;

  virtual void Minimize() = 0;
  // The hotkey field shows how its combination came out (refused, with the tooltip that
  // says why). A view without a hotkey field shows nothing.
  virtual void ShowHotkeyOutcome(const THotkeyOutcome&) {}
};

}  // namespace app
