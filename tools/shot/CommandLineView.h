#pragma once
// The main window's settings as vantora-shot's command line gives them, so that one
// capture goes through the window's own capture, naming and save road. The hotkey
// controls are not asked on that road.
#include "app/ports/MainWindowView.h"
#include "tools/shot/ShotOptions.h"

namespace shot {

class CommandLineView : public app::IMainWindowView {
 public:
  explicit CommandLineView(const TShotOptions& options);

  bool chkCtrl() const override { return false; }
  bool chkShift() const override { return false; }
  bool chkAlt() const override { return false; }
  bool chkWin() const override { return false; }
  std::string edtHot() const override { return {}; }
  // The folder method's folder, with the final "/" a script writer means.
  std::string edtDir() const override { return dir_; }
  void SetEdtDir(const std::string& text) override { dir_ = text; }
  app::CaptureArea radioArea() const override { return options_.area; }
  app::SaveMethod radioSave() const override { return options_.folder ? app::smFolder : app::smDesktop; }
  app::OutputFormat radioFormat() const override { return options_.format; }

  void Minimize() override {}  // no window

 private:
  TShotOptions options_;
  std::string dir_;
};

}  // namespace shot
