#pragma once
// What the window's events run: TfrmMain's handlers, as a window of any toolkit holds
// them, and the runner every handler goes through (THandlerErrors: errors go to the error
// box, never across the toolkit).
#include <functional>

#include "app/MainForm.h"

namespace app {

struct TFormHandlers {
  std::function<void()> FormCreate, FormClose;
  std::function<void()> btnStartClick, chkCtrlClick, edtHotChange, btnDirClick, btnHelpClick;
  std::function<void(int)> WMHotKey;
};
using THandlerRunner = std::function<void(const std::function<void()>&)>;

// Runs one handler through the runner (or alone when there is none). Nothing escapes: the
// runner shows every error itself, and should the box itself fail, the exception still
// stops here rather than cross into the toolkit's own code.
inline void RunGuarded(const THandlerRunner& runner, const std::function<void()>& handler) noexcept {
  if (!handler) return;
  try {
    if (runner)
      runner(handler);
    else
      handler();
  } catch (...) {
  }
}

// Every handler forwarded to the form.
inline TFormHandlers HandlersOf(TfrmMain& form) {
  return {
      .FormCreate = [&form] { form.FormCreate(); },
      .FormClose = [&form] { form.FormClose(); },
      .btnStartClick = [&form] { form.btnStartClick(); },
      .chkCtrlClick = [&form] { form.chkCtrlClick(); },
      .edtHotChange = [&form] { form.edtHotChange(); },
      .btnDirClick = [&form] { form.btnDirClick(); },
      .btnHelpClick = [&form] { form.btnHelpClick(); },
      .WMHotKey = [&form](int id) { form.WMHotKey(id); },
  };
}

}  // namespace app
