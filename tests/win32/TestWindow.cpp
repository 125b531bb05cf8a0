// A plain Win32 window for the tests under Wine: a known title and a client area painted
// with the test pattern, at a known place. Usage: vantora-wintestwin TITLE LEFT TOP WIDTH HEIGHT
// [topmost] (WIDTH x HEIGHT is the client area; topmost: above every other window). The title arrives as UTF-16 and is set with the W
// call, so it reads the same in every code page the program runs in.
#include <windows.h>

#include <shellapi.h>

#include <cwchar>

#include "tests/support/x11/TestPattern.h"

namespace {

void PaintPattern(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  const int width = client.right, height = client.bottom;
  for (int row = 0; row < xtest::BlockRows; ++row) {
    for (int column = 0; column < xtest::BlockColumns; ++column) {
      // The block holds exactly the pixels PatternColor gives it.
      RECT block{(column * width + xtest::BlockColumns - 1) / xtest::BlockColumns,
                 (row * height + xtest::BlockRows - 1) / xtest::BlockRows,
                 ((column + 1) * width + xtest::BlockColumns - 1) / xtest::BlockColumns,
                 ((row + 1) * height + xtest::BlockRows - 1) / xtest::BlockRows};
      const xtest::RGB c = xtest::BlockColor(column, row);
      HBRUSH brush = CreateSolidBrush(RGB(c.r, c.g, c.b));
      FillRect(dc, &block, brush);
      DeleteObject(brush);
    }
  }
  EndPaint(window, &paint);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: PaintPattern(window); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argc != 6 && !(argc == 7 && std::wcscmp(argv[6], L"topmost") == 0)) return 2;
  const DWORD exStyle = argc == 7 ? WS_EX_TOPMOST : 0;
  const wchar_t* title = argv[1];
  const int left = _wtoi(argv[2]), top = _wtoi(argv[3]), width = _wtoi(argv[4]), height = _wtoi(argv[5]);

  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = &WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.lpszClassName = L"VantoraTestWindow";
  RegisterClassW(&windowClass);

  constexpr DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  RECT outer{0, 0, width, height};
  AdjustWindowRectEx(&outer, style, FALSE, exStyle);
  HWND window = CreateWindowExW(exStyle, windowClass.lpszClassName, title, style, left, top, outer.right - outer.left,
                                outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
