#pragma once
// The program's one window on Windows: standard controls made with CreateWindowExW, with
// the designed geometry (scaled from 96 dpi), texts, initial states and tab order, their
// events forwarded to the handlers of the capture logic.
#include <functional>
#include <string>
#include <vector>

#include "app/FormHandlers.h"
#include "app/ports/ErrorBox.h"
#include "app/ports/MainWindowView.h"

#include <windows.h>

#include <commctrl.h>

namespace ui {

// What the window's events run; each goes through the runner, so no exception ever
// crosses the toolkit.
using MainWindowHandlers = app::TFormHandlers;
using HandlerRunner = app::THandlerRunner;

// A radio group: a BS_GROUPBOX with BS_AUTORADIOBUTTON items beside it in the window.
struct RadioGroup {
  HWND box = nullptr;
  std::vector<HWND> items;
  int ItemIndex() const;
  void SetItemIndex(int index);
};

class MainWindow : public app::IMainWindowView, public app::IErrorBox {
 public:
  // Makes the window and its controls at their designed place; not shown yet. Raises
  // std::runtime_error with the user's message when the system cannot make them.
  explicit MainWindow(HINSTANCE instance);
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  HWND Handle() const { return window_; }

  void SetHandlers(MainWindowHandlers handlers, HandlerRunner runner);
  // Runs FormCreate (the window's OnCreate).
  void Create();
  void Show(int showCommand);
  // The message loop with the dialog manager's keyboard handling (Tab, arrows, Alt+S);
  // returns the exit code when the window is gone.
  int RunMessageLoop();

  // IMainWindowView. The folder field's text is bytes of the ANSI code page, the hotkey
  // field's UTF-8.
  bool chkCtrl() const override;
  bool chkShift() const override;
  bool chkAlt() const override;
  bool chkWin() const override;
  std::string edtHot() const override;
  std::string edtDir() const override;
  void SetEdtDir(const std::string& text) override;
  app::CaptureArea radioArea() const override;
  app::SaveMethod radioSave() const override;
  app::OutputFormat radioFormat() const override;
  void SetHotkeyControls(const app::THotkeyControls& controls) override;
  void SetRadioArea(app::CaptureArea area) override;
  void SetRadioSave(app::SaveMethod method) override;
  void SetRadioFormat(app::OutputFormat format) override;
  void Minimize() override;
  // A refused combination turns the hotkey field red, and its tooltip says why.
  void ShowHotkeyOutcome(const app::THotkeyOutcome& outcome) override;
  // MessageBoxW with the stop icon and OK. Its own message loop dispatches the hotkey
  // messages that arrive meanwhile.
  void ShowErrorBox(const std::string& caption, const std::string& message) override;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void OnCommand(int id, int notification);
  void Run(const std::function<void()>& handler);
  void MakeControls();
  void MakeHotkeyTooltip();
  // The hotkey field as the tooltip's tool, with the text to show.
  TOOLINFOW HotkeyTool(const wchar_t* text) const;
  // Places the window and every control for the given dots per inch.
  void Layout(UINT dpi);
  void ApplyFont(UINT dpi);
  HWND Control(int id) const;
  RadioGroup& Group(int id);
  // A brush of the colour for the refused field, kept until the colour changes.
  HBRUSH RefusedBrush(COLORREF colour);
  // The theme's colours changed: the controls are told and everything is painted again.
  void OnThemeChange(UINT message, WPARAM wParam, LPARAM lParam);

  HINSTANCE instance_;
  HWND window_ = nullptr;
  HFONT font_ = nullptr;
  HWND focused_ = nullptr;  // the control to give the focus back to on activation
  HWND tooltip_ = nullptr;
  bool hotkeyRefused_ = false;
  bool highContrast_ = false;  // the user's high-contrast setting, read again when the theme changes
  HBRUSH refusedBrush_ = nullptr;
  COLORREF refusedBrushColour_ = 0;
  RadioGroup radioSave_, radioArea_, radioFormat_;
  bool settingControls_ = false;  // no handler runs while set
  MainWindowHandlers handlers_;
  HandlerRunner runner_;
};

}  // namespace ui
