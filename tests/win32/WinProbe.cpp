// Reads and drives the program's window from outside, through Win32 as any other program
// could, for the tests under Wine. Prints UTF-8 lines on stdout. Commands:
//   window            the main window and every control: geometry, texts, states, tab order
//   rect TITLE        the window rectangle and the client area (screen coordinates) of a window
//   click ID          clicks a control (BM_CLICK, posted)
//   settext ID TEXT   sets a control's text (edits report the change as typing does)
//   errorbox          waits for the error box and prints its caption and message
//   boxes             the number of dialogs shown (error boxes, the folder chooser)
//   ok                presses OK on the error box
//   dialog            waits for a dialog (the folder chooser) and prints its own text
//   cancel            presses Cancel on the dialog
//   count             the number of main windows (instances of the program)
//   close             closes the main window
//   loadlibrary NAME  LoadLibraryW(NAME) as a program without a restricted search would
//   screen            the virtual screen (left top right bottom) and the number of monitors
//   hotkey            posts the hotkey's message (identifier 123) to the main window
//   restore           restores the main window from the taskbar
//   tooltip           the text of the tooltip shown now ("(none)" when none shows)
//   titled TEXT       the title of a top-level window whose title holds TEXT, and closes it
//   hold MODS VK      holds a hotkey (modifier flags, virtual-key code) until ended, as
//                     another program would
// With several main windows (a second instance), the one that is not minimised is used.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/win32/WinText.h"

namespace {

void Print(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// WM_GETTEXT itself: GetWindowText does not ask a control of another process for its text.
std::wstring TextOf(HWND window) {
  const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

std::vector<HWND> MainWindows() {
  std::vector<HWND> windows;
  for (HWND w = FindWindowExW(nullptr, nullptr, L"VantoraMainWindow", nullptr); w != nullptr;
       w = FindWindowExW(nullptr, w, L"VantoraMainWindow", nullptr))
    windows.push_back(w);
  return windows;
}

HWND MainWindow() {
  const std::vector<HWND> windows = MainWindows();
  for (HWND w : windows)
    if (!IsIconic(w)) return w;
  return windows.empty() ? nullptr : windows.front();
}

// Enum callbacks are plain WINAPI functions: a lambda does not convert to one on 32-bit
// Windows, where WINAPI is __stdcall.
struct Search {
  int id;
  HWND* found;
};
BOOL CALLBACK MatchId(HWND child, LPARAM data) {
  auto* s = reinterpret_cast<Search*>(data);
  if (GetDlgCtrlID(child) != s->id) return TRUE;
  *s->found = child;
  return FALSE;
}

HWND Control(HWND main, int id) {
  HWND found = nullptr;
  Search search{id, &found};
  EnumChildWindows(main, &MatchId, reinterpret_cast<LPARAM>(&search));
  return found;
}

std::string Rect(const RECT& r) {
  return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
         std::to_string(r.bottom);
}

// Every control: id, class, parent's id (0: the window), geometry in the parent, checked, text.
BOOL CALLBACK PrintControl(HWND child, LPARAM) {
  HWND parent = GetParent(child);
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  const int checked = static_cast<int>(SendMessageW(child, BM_GETCHECK, 0, 0)) == BST_CHECKED &&
                      ClassOf(child) == L"Button";
  Print("control " + std::to_string(GetDlgCtrlID(child)) + " " + win32::Utf8FromWide(ClassOf(child)) + " " +
        std::to_string(GetDlgCtrlID(parent)) + " " + std::to_string(r.left) + " " + std::to_string(r.top) +
        " " + std::to_string(r.right - r.left) + " " + std::to_string(r.bottom - r.top) + " " +
        std::to_string(checked) + " " + win32::Utf8FromWide(TextOf(child)));
  return TRUE;
}

int ShowWindowInfo(HWND main) {
  Print("caption " + win32::Utf8FromWide(TextOf(main)));
  RECT outer, client;
  GetWindowRect(main, &outer);
  GetClientRect(main, &client);
  Print("window " + Rect(outer));
  Print("client " + std::to_string(client.right) + " " + std::to_string(client.bottom));
  POINT origin{0, 0};
  ClientToScreen(main, &origin);
  Print("origin " + std::to_string(origin.x) + " " + std::to_string(origin.y));
  const LONG_PTR style = GetWindowLongPtrW(main, GWL_STYLE);
  Print("style caption=" + std::to_string((style & WS_CAPTION) == WS_CAPTION) +
        " sysmenu=" + std::to_string((style & WS_SYSMENU) != 0) +
        " minimizebox=" + std::to_string((style & WS_MINIMIZEBOX) != 0) +
        " maximizebox=" + std::to_string((style & WS_MAXIMIZEBOX) != 0) +
        " thickframe=" + std::to_string((style & WS_THICKFRAME) != 0));
  Print("visible " + std::to_string(IsWindowVisible(main) != FALSE));
  Print("iconic " + std::to_string(IsIconic(main) != FALSE));
  Print("enabled " + std::to_string(IsWindowEnabled(main) != FALSE));
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  Print("btnface " + std::to_string(GetRValue(face)) + " " + std::to_string(GetGValue(face)) + " " +
        std::to_string(GetBValue(face)));

  EnumChildWindows(main, &PrintControl, 0);

  // The dialog manager's tab order, from the first tab stop round to it again.
  HWND first = GetNextDlgTabItem(main, nullptr, FALSE);
  std::string order = "tab";
  for (HWND item = first; item != nullptr;) {
    order.append(" ").append(std::to_string(GetDlgCtrlID(item)));
    item = GetNextDlgTabItem(main, item, FALSE);
    if (item == first || order.size() > 400) break;
  }
  Print(order);
  return 0;
}

int ShowRect(const std::wstring& title) {
  HWND window = FindWindowW(nullptr, title.c_str());
  if (window == nullptr) return 1;
  RECT outer, client;
  GetWindowRect(window, &outer);
  GetClientRect(window, &client);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  Print("window " + Rect(outer) + " client " + Rect(client));
  return 0;
}

// The message box's static text has the identifier 0xFFFF.
constexpr int MessageTextId = 0xFFFF;

// The error box and the folder chooser are both dialogs of the system's dialog class.
HWND WaitForDialog() {
  for (int tries = 0; tries < 600; ++tries) {
    if (HWND box = FindWindowW(L"#32770", nullptr)) return box;
    Sleep(100);
  }
  return nullptr;
}

int ShowErrorBox() {
  HWND box = WaitForDialog();
  if (box == nullptr) return 1;
  Print("caption " + win32::Utf8FromWide(TextOf(box)));
  Print("message " + win32::Utf8FromWide(TextOf(GetDlgItem(box, MessageTextId))));
  return 0;
}

int CountDialogs() {
  int count = 0;
  for (HWND w = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); w != nullptr;
       w = FindWindowExW(nullptr, w, L"#32770", nullptr))
    count += IsWindowVisible(w) != FALSE;
  Print(std::to_string(count));
  return 0;
}

int PressButton(int id) {
  HWND box = FindWindowW(L"#32770", nullptr);
  return box != nullptr && PostMessageW(box, WM_COMMAND, id, 0) ? 0 : 1;
}

// The folder chooser shows the caller's title in a static text of its own.
int ShowDialogText() {
  HWND dialog = WaitForDialog();
  if (dialog == nullptr) return 1;
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
    if (ClassOf(child) == L"Static" && !TextOf(child).empty()) {
      Print(win32::Utf8FromWide(TextOf(child)));
      return 0;
    }
  return 1;
}

// A shown tooltip answers WM_GETTEXT with the text it shows.
int ShowTooltip() {
  for (HWND w = FindWindowExW(nullptr, nullptr, L"tooltips_class32", nullptr); w != nullptr;
       w = FindWindowExW(nullptr, w, L"tooltips_class32", nullptr))
    if (IsWindowVisible(w) && !TextOf(w).empty()) {
      Print(win32::Utf8FromWide(TextOf(w)));
      return 0;
    }
  Print("(none)");
  return 0;
}

struct TitleSearch {
  std::wstring part;
  HWND found;
};
BOOL CALLBACK MatchTitle(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<TitleSearch*>(data);
  if (!IsWindowVisible(window) || TextOf(window).find(search->part) == std::wstring::npos) return TRUE;
  search->found = window;
  return FALSE;
}

int CloseTitled(const std::wstring& part) {
  TitleSearch search{part, nullptr};
  EnumWindows(&MatchTitle, reinterpret_cast<LPARAM>(&search));
  if (search.found == nullptr) return 1;
  Print(win32::Utf8FromWide(TextOf(search.found)));
  PostMessageW(search.found, WM_CLOSE, 0, 0);
  return 0;
}

int HoldHotkey(UINT modifiers, UINT key) {
  if (!RegisterHotKey(nullptr, 1, modifiers, key)) return 1;
  Print("held");
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
  }
  return 0;
}

}  // namespace

int main() {
  _setmode(_fileno(stdout), _O_BINARY);
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argc < 2) return 2;
  const std::wstring command = argv[1];
  if (command == L"rect" && argc == 3) return ShowRect(argv[2]);
  if (command == L"errorbox") return ShowErrorBox();
  if (command == L"boxes") return CountDialogs();
  if (command == L"ok") return PressButton(IDOK);
  if (command == L"cancel") return PressButton(IDCANCEL);
  if (command == L"dialog") return ShowDialogText();
  if (command == L"screen") {
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    Print(std::to_string(left) + " " + std::to_string(top) + " " +
          std::to_string(left + GetSystemMetrics(SM_CXVIRTUALSCREEN)) + " " +
          std::to_string(top + GetSystemMetrics(SM_CYVIRTUALSCREEN)) + " " +
          std::to_string(GetSystemMetrics(SM_CMONITORS)));
    return 0;
  }
  if (command == L"tooltip") return ShowTooltip();
  if (command == L"titled" && argc == 3) return CloseTitled(argv[2]);
  if (command == L"hold" && argc == 4) return HoldHotkey(static_cast<UINT>(_wtoi(argv[2])), static_cast<UINT>(_wtoi(argv[3])));
  if (command == L"loadlibrary" && argc == 3) return LoadLibraryW(argv[2]) != nullptr ? 0 : 1;
  if (command == L"count") {
    Print(std::to_string(MainWindows().size()));
    return 0;
  }

  HWND main = MainWindow();
  if (main == nullptr) return 1;
  if (command == L"window") return ShowWindowInfo(main);
  if (command == L"close") return PostMessageW(main, WM_CLOSE, 0, 0) ? 0 : 1;
  if (command == L"hotkey") return PostMessageW(main, WM_HOTKEY, 123, 0) ? 0 : 1;
  if (command == L"restore") return ShowWindowAsync(main, SW_RESTORE) ? 0 : 1;
  if (argc < 3) return 2;
  HWND control = Control(main, _wtoi(argv[2]));
  if (control == nullptr) return 1;
  if (command == L"click") return PostMessageW(control, BM_CLICK, 0, 0) ? 0 : 1;
  if (command == L"settext" && argc == 4) return SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[3])) ? 0 : 1;
  return 2;
}
