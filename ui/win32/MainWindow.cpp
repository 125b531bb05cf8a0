#include "ui/win32/MainWindow.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "gfx/Errors.h"
#include "platform/win32/WinText.h"
#include "ui/design/HotkeyField.h"
#include "ui/win32/ControlIds.h"
#include "ui/win32/Layout.h"
#include "ui/win32/RefusedFieldColours.h"

#include <commctrl.h>

namespace ui {
namespace {

constexpr wchar_t WindowClassName[] = L"VantoraMainWindow";
// WM_DPICHANGED (winuser.h of Windows 8.1 and later) and WM_GETDPISCALEDSIZE (Windows 10
// 1703 and later).
constexpr UINT DpiChangedMessage = 0x02E0;
constexpr UINT GetDpiScaledSizeMessage = 0x02E4;

// Per-monitor DPI functions, looked up at run time: older systems lack them.
template <class Fn>
Fn User32Entry(const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

// The outer size of the window whose client area is ClientWidth x ClientHeight design pixels.
SIZE OuterSize(UINT dpi) {
  using AdjustForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  static const auto adjustForDpi = User32Entry<AdjustForDpiFn>("AdjustWindowRectExForDpi");
  RECT rect{0, 0, Scale(design::ClientWidth, dpi), Scale(design::ClientHeight, dpi)};
  if (adjustForDpi != nullptr)
    adjustForDpi(&rect, WindowStyle, FALSE, WindowExStyle, dpi);
  else
    AdjustWindowRectEx(&rect, WindowStyle, FALSE, WindowExStyle);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

UINT SystemDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : DesignDpi;
}

UINT WindowDpi(HWND window) {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  static const auto getDpi = User32Entry<GetDpiForWindowFn>("GetDpiForWindow");
  if (getDpi != nullptr) {
    const UINT dpi = getDpi(window);
    if (dpi != 0) return dpi;
  }
  return SystemDpi();
}

// The window's font at the given DPI. The design's Japanese texts keep the design's font
// (the system substitutes its nearest one where it is missing); other languages take the
// system's message font, which every system has and which holds their letters.
HFONT WindowFont(UINT dpi) {
  if (design::UsesDesignFont())
    return CreateFontW(-Scale(design::FontPixels, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       win32::WideFromUtf8(design::FontFace).c_str());
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  using ForDpiFn = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
  static const auto forDpi = User32Entry<ForDpiFn>("SystemParametersInfoForDpi");
  if (forDpi != nullptr && forDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi))
    return CreateFontIndirectW(&metrics.lfMessageFont);
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
    // Given at the system's DPI: scaled to the window's.
    metrics.lfMessageFont.lfHeight =
        MulDiv(metrics.lfMessageFont.lfHeight, static_cast<int>(dpi), static_cast<int>(SystemDpi()));
    return CreateFontIndirectW(&metrics.lfMessageFont);
  }
  return CreateFontW(-Scale(design::FontPixels, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                     L"MS Shell Dlg 2");
}

// The height of a line of text in the font (ascent, descent and the font's own leading).
int LineHeight(HWND window, HFONT font) {
  HDC dc = GetDC(window);
  const HGDIOBJ previous = SelectObject(dc, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, previous);
  ReleaseDC(window, dc);
  return metrics.tmHeight;
}

// Panels pass their children's notifications on to the window, and draw a raised edge.
LRESULT CALLBACK PanelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto original = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(panel, GWLP_USERDATA));
  switch (message) {
    case WM_COMMAND:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
      return SendMessageW(GetParent(panel), message, wParam, lParam);
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(panel, &paint);
      RECT rect;
      GetClientRect(panel, &rect);
      FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
      DrawEdge(dc, &rect, BDR_RAISEDINNER, BF_RECT);
      EndPaint(panel, &paint);
      return 0;
    }
    default:
      return CallWindowProcW(original, panel, message, wParam, lParam);
  }
}

// Callbacks of the Enum functions are plain WINAPI functions (a lambda does not convert
// to one on 32-bit Windows, where WINAPI is __stdcall).
BOOL CALLBACK SetFontOf(HWND control, LPARAM font) {
  SendMessageW(control, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
  return TRUE;
}

BOOL CALLBACK PassOn(HWND control, LPARAM message) {
  SendMessageW(control, static_cast<UINT>(message), 0, 0);
  return TRUE;
}

bool Checked(HWND button) { return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }

std::wstring TextOf(HWND control) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The program's icon (its resource script names it VANTORA) at one of the system's sizes.
HICON ProgramIcon(HINSTANCE instance, int widthMetric, int heightMetric) {
  return static_cast<HICON>(LoadImageW(instance, L"VANTORA", IMAGE_ICON, GetSystemMetrics(widthMetric),
                                       GetSystemMetrics(heightMetric), LR_DEFAULTCOLOR | LR_SHARED));
}

// Without its window the program could never capture anything: it ends instead of
// running on as a process nobody can see.
[[noreturn]] void RaiseWindowNotMade(const char* call) {
  const DWORD code = GetLastError();
  const std::string reason = code == 0 ? std::string() : gfx::SystemErrorText(static_cast<int>(code));
  throw std::runtime_error(std::string("The window cannot be created: ") + call + " failed" +
                           (reason.empty() ? std::string() : " (" + reason + ")"));
}

}  // namespace

int RadioGroup::ItemIndex() const {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (Checked(items[i])) return static_cast<int>(i);
  return 0;  // a radio group always has one item selected
}

void RadioGroup::SetItemIndex(int index) {
  for (std::size_t i = 0; i < items.size(); ++i)
    SendMessageW(items[i], BM_SETCHECK, static_cast<int>(i) == index ? BST_CHECKED : BST_UNCHECKED, 0);
}

MainWindow::MainWindow(HINSTANCE instance) : instance_(instance) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  // The title bar and the taskbar show the program's own icon.
  windowClass.hIcon = ProgramIcon(instance, SM_CXICON, SM_CYICON);
  windowClass.hIconSm = ProgramIcon(instance, SM_CXSMICON, SM_CYSMICON);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = WindowClassName;
  // A class an earlier window of this process registered serves again.
  if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    RaiseWindowNotMade("RegisterClassExW");

  const SIZE outer = OuterSize(DesignDpi);
  window_ = CreateWindowExW(WindowExStyle, WindowClassName, win32::WideFromUtf8(design::WindowCaption).c_str(),
                            WindowStyle, design::WindowLeft, design::WindowTop,
                            outer.cx, outer.cy, nullptr, nullptr, instance, this);
  if (window_ == nullptr) RaiseWindowNotMade("CreateWindowExW");
  MakeControls();
  highContrast_ = HighContrastOn();
  MakeHotkeyTooltip();
  // Made at the design size; now sized for the monitor it is on.
  const UINT dpi = WindowDpi(window_);
  const SIZE scaled = OuterSize(dpi);
  SetWindowPos(window_, nullptr, 0, 0, scaled.cx, scaled.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Layout(dpi);
}

MainWindow::~MainWindow() {
  if (window_ != nullptr) DestroyWindow(window_);
  if (font_ != nullptr) DeleteObject(font_);
  if (refusedBrush_ != nullptr) DeleteObject(refusedBrush_);
}

RadioGroup& MainWindow::Group(int id) {
  return id == idRadioSave ? radioSave_ : id == idRadioArea ? radioArea_ : radioFormat_;
}

void MainWindow::MakeControls() {
  auto make = [&](const wchar_t* className, const std::string& text, DWORD style, DWORD exStyle, int id, HWND parent) {
    const HWND control = CreateWindowExW(exStyle, className, win32::WideFromUtf8(text).c_str(), style, 0, 0, 0, 0, parent,
                                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
    if (control == nullptr) RaiseWindowNotMade("CreateWindowExW");
    return control;
  };
  for (const ControlLayout& layout : CreationOrder()) {
    const design::TControlDesign& d = *layout.design;
    const HWND parent = d.parent.empty() ? window_ : Control(ControlIdOf(d.parent));
    const HWND control = make(layout.className, d.text.Resolve(), layout.style, layout.exStyle, layout.id, parent);
    if (d.kind == design::TControlKind::RadioGroup) {
      RadioGroup& group = Group(layout.id);
      group.box = control;
      const std::vector<std::string> items = design::RadioItems(d.name);
      for (std::size_t i = 0; i < items.size(); ++i) {
        // The first item starts the group and is its tab stop.
        const DWORD style = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0);
        group.items.push_back(make(L"BUTTON", items[i], style, 0, layout.firstItemId + static_cast<int>(i), window_));
      }
      SendMessageW(group.items.front(), BM_SETCHECK, BST_CHECKED, 0);  // item 0 selected
    }
    if (d.kind == design::TControlKind::Panel) {
      SetWindowLongPtrW(control, GWLP_USERDATA, GetWindowLongPtrW(control, GWLP_WNDPROC));
      SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PanelProc));
    }
    if (d.unlimitedText) SendMessageW(control, EM_SETLIMITTEXT, 0, 0);
    if (d.checked) SendMessageW(control, BM_SETCHECK, BST_CHECKED, 0);
  }
  focused_ = radioSave_.items.front();
}

void MainWindow::MakeHotkeyTooltip() {
  // The tooltip that says why the hotkey field is red; it has no text while the
  // combination is bound, and then shows nothing.
  INITCOMMONCONTROLSEX classes{sizeof classes, ICC_BAR_CLASSES};
  InitCommonControlsEx(&classes);
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, instance_,
                             nullptr);
  if (tooltip_ == nullptr) RaiseWindowNotMade("CreateWindowExW");
  TOOLINFOW tool = HotkeyTool(L"");
  SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

TOOLINFOW MainWindow::HotkeyTool(const wchar_t* text) const {
  const HWND field = Control(idEdtHot);
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = GetParent(field);
  tool.uId = reinterpret_cast<UINT_PTR>(field);
  tool.lpszText = const_cast<wchar_t*>(text);
  return tool;
}

void MainWindow::ShowHotkeyOutcome(const app::THotkeyOutcome& outcome) {
  const design::THotkeyFieldLook look = design::HotkeyFieldLook(outcome);
  hotkeyRefused_ = look.refused;
  const std::wstring tip = win32::WideFromUtf8(look.tooltip);
  TOOLINFOW tool = HotkeyTool(tip.c_str());
  SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  InvalidateRect(Control(idEdtHot), nullptr, TRUE);
}

HBRUSH MainWindow::RefusedBrush(COLORREF colour) {
  if (refusedBrush_ != nullptr && refusedBrushColour_ != colour) {
    DeleteObject(refusedBrush_);
    refusedBrush_ = nullptr;
  }
  if (refusedBrush_ == nullptr) {
    refusedBrush_ = CreateSolidBrush(colour);
    refusedBrushColour_ = colour;
  }
  return refusedBrush_;
}

void MainWindow::OnThemeChange(UINT message, WPARAM wParam, LPARAM lParam) {
  highContrast_ = HighContrastOn();
  // Common controls learn of new system colours only from their top-level window.
  if (message == WM_SYSCOLORCHANGE) {
    SendMessageW(tooltip_, message, wParam, lParam);
    EnumChildWindows(window_, &PassOn, static_cast<LPARAM>(message));
  }
  RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

HWND MainWindow::Control(int id) const {
  // Panel children are found through their panel.
  if (HWND control = GetDlgItem(window_, id)) return control;
  for (int panel : {idPanel1, idPanel2})
    if (HWND control = GetDlgItem(GetDlgItem(window_, panel), id)) return control;
  return nullptr;
}

void MainWindow::Layout(UINT dpi) {
  ApplyFont(dpi);
  auto place = [&](HWND control, int left, int top, int width, int height) {
    SetWindowPos(control, nullptr, Scale(left, dpi), Scale(top, dpi), Scale(width, dpi), Scale(height, dpi),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  };
  // A one-line text control (the label, a radio item) is at least as high as a line of
  // its font, which may be taller than the design's (a message font of 9 points is 16
  // pixels high at 96 dpi, the design's label 12): it grows about the designed line's
  // middle, so its text is not cut off.
  const int lineHeight = LineHeight(window_, font_);
  auto placeLine = [&](HWND control, int left, int top, int width, int height) {
    const int grown = std::max(Scale(height, dpi), lineHeight);
    SetWindowPos(control, nullptr, Scale(left, dpi), Scale(top, dpi) - (grown - Scale(height, dpi)) / 2,
                 Scale(width, dpi), grown, SWP_NOZORDER | SWP_NOACTIVATE);
  };
  for (const ControlLayout& layout : CreationOrder()) {
    const design::TRect& g = layout.design->geometry;
    if (layout.design->kind == design::TControlKind::Label)
      placeLine(Control(layout.id), g.left, g.top, g.width, g.height);
    else
      place(Control(layout.id), g.left, g.top, g.width, g.height);
    if (layout.design->kind != design::TControlKind::RadioGroup) continue;
    const RadioGroup& group = Group(layout.id);
    const int count = static_cast<int>(group.items.size());
    for (int i = 0; i < count; ++i) {
      const RECT item = RadioItemRect(*layout.design, i, count);
      placeLine(group.items[static_cast<std::size_t>(i)], item.left, item.top, item.right - item.left,
                item.bottom - item.top);
    }
  }
}

void MainWindow::ApplyFont(UINT dpi) {
  HFONT font = WindowFont(dpi);
  EnumChildWindows(window_, &SetFontOf, reinterpret_cast<LPARAM>(font));
  SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (font_ != nullptr) DeleteObject(font_);
  font_ = font;
}

void MainWindow::SetHandlers(MainWindowHandlers handlers, HandlerRunner runner) {
  handlers_ = std::move(handlers);
  runner_ = std::move(runner);
}

void MainWindow::Create() { Run(handlers_.FormCreate); }

void MainWindow::Show(int showCommand) {
  ShowWindow(window_, showCommand);
  UpdateWindow(window_);
}

int MainWindow::RunMessageLoop() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (window_ != nullptr && IsDialogMessageW(window_, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

void MainWindow::Run(const std::function<void()>& handler) { app::RunGuarded(runner_, handler); }

LRESULT CALLBACK MainWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  try {
    return self->HandleMessage(window, message, wParam, lParam);
  } catch (...) {
    return 0;  // never unwind into the system's code
  }
}

LRESULT MainWindow::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_CTLCOLOREDIT:
      if (hotkeyRefused_ && reinterpret_cast<HWND>(lParam) == Control(idEdtHot)) {
        const TFieldColours colours = RefusedFieldColours(highContrast_, [](int index) { return GetSysColor(index); });
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetBkColor(dc, colours.background);
        SetTextColor(dc, colours.text);
        return reinterpret_cast<LRESULT>(RefusedBrush(colours.background));
      }
      return DefWindowProcW(window_, message, wParam, lParam);
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
      // New system colours, or high contrast turned on or off (SPI_SETHIGHCONTRAST).
      if (message == WM_SYSCOLORCHANGE || wParam == SPI_SETHIGHCONTRAST) OnThemeChange(message, wParam, lParam);
      return DefWindowProcW(window, message, wParam, lParam);
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      // Labels, check boxes, radio buttons and group boxes on the button face.
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_HOTKEY: {
      const int id = static_cast<int>(wParam);
      Run([this, id] {
        if (handlers_.WMHotKey) handlers_.WMHotKey(id);
      });
      return 0;
    }
    case WM_ACTIVATE:
      // Keep the focused control across deactivation, as a dialog does.
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(window_, focus)) focused_ = focus;
      } else if (focused_ != nullptr && HIWORD(wParam) == 0) {
        SetFocus(focused_);
      }
      return 0;
    case WM_SETFOCUS:
      if (focused_ != nullptr) SetFocus(focused_);
      return 0;
    case GetDpiScaledSizeMessage: {
      // The size for the new DPI is the design's client area scaled exactly; the system's
      // own linear guess would round the frame and the client area together.
      *reinterpret_cast<SIZE*>(lParam) = OuterSize(static_cast<UINT>(wParam));
      return TRUE;
    }
    case DpiChangedMessage: {
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      Layout(HIWORD(wParam));
      return 0;
    }
    case WM_CLOSE:
      Run(handlers_.FormClose);
      DestroyWindow(window_);
      return 0;
    case WM_DESTROY:
      window_ = nullptr;
      PostQuitMessage(0);
      return 0;
    default:
      // window_ is null once WM_DESTROY has passed; later messages still have their window.
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

void MainWindow::OnCommand(int id, int notification) {
  if (settingControls_) return;  // the command line's settings, set as the window starts
  if (id == idEdtHot) {
    if (notification == EN_CHANGE) Run(handlers_.edtHotChange);
    return;
  }
  if (notification != BN_CLICKED) return;
  switch (id) {
    case idBtnStart: Run(handlers_.btnStartClick); break;
    case idChkCtrl:
    case idChkShift:
    case idChkAlt: Run(handlers_.chkCtrlClick); break;
    case idBtnDir: Run(handlers_.btnDirClick); break;
    case idBtnHelp: Run(handlers_.btnHelpClick); break;
    // chkWin has no handler: it is read when the hotkey is next registered (Start, another
    // check box, the key field). The radio groups are read at each press.
    default: break;
  }
}

bool MainWindow::chkCtrl() const { return Checked(Control(idChkCtrl)); }
bool MainWindow::chkShift() const { return Checked(Control(idChkShift)); }
bool MainWindow::chkAlt() const { return Checked(Control(idChkAlt)); }
bool MainWindow::chkWin() const { return Checked(Control(idChkWin)); }
std::string MainWindow::edtHot() const { return win32::Utf8FromWide(TextOf(Control(idEdtHot))); }
// A typed folder the code page cannot spell is an error that names it, never a best fit.
std::string MainWindow::edtDir() const { return win32::AnsiFolderFromWide(TextOf(Control(idEdtDir))); }
void MainWindow::SetEdtDir(const std::string& text) {
  SetWindowTextW(Control(idEdtDir), win32::WideFromAnsi(text).c_str());
}

// BM_SETCHECK sends no BN_CLICKED; the field's EN_CHANGE is held back by settingControls_.
void MainWindow::SetHotkeyControls(const app::THotkeyControls& controls) {
  const std::pair<int, bool> boxes[] = {
      {idChkCtrl, controls.ctrl}, {idChkShift, controls.shift}, {idChkAlt, controls.alt}, {idChkWin, controls.win}};
  for (const auto& [id, checked] : boxes) SendMessageW(Control(id), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  settingControls_ = true;
  SetWindowTextW(Control(idEdtHot), win32::WideFromUtf8(controls.key).c_str());
  settingControls_ = false;
}
void MainWindow::SetRadioArea(app::CaptureArea area) { radioArea_.SetItemIndex(area); }
void MainWindow::SetRadioSave(app::SaveMethod method) { radioSave_.SetItemIndex(method); }
void MainWindow::SetRadioFormat(app::OutputFormat format) { radioFormat_.SetItemIndex(format); }

app::CaptureArea MainWindow::radioArea() const { return static_cast<app::CaptureArea>(radioArea_.ItemIndex()); }
app::SaveMethod MainWindow::radioSave() const { return static_cast<app::SaveMethod>(radioSave_.ItemIndex()); }
app::OutputFormat MainWindow::radioFormat() const { return static_cast<app::OutputFormat>(radioFormat_.ItemIndex()); }

void MainWindow::Minimize() { ShowWindow(window_, SW_MINIMIZE); }

void MainWindow::ShowErrorBox(const std::string& caption, const std::string& message) {
  // Task-modal with no owner: it shows even while the window is minimised, and its
  // message loop goes on dispatching the window's hotkey messages.
  // Messages are UTF-8; the caption is the program's file name, in ANSI bytes.
  MessageBoxW(nullptr, win32::WideFromUtf8(message).c_str(), win32::WideFromAnsi(caption).c_str(),
              MB_OK | MB_ICONSTOP | MB_TASKMODAL | MB_SETFOREGROUND);
}

}  // namespace ui
