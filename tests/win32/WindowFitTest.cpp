// The Win32 window in each language at 96 and 144 dpi: every text, measured with the font
// its control uses (GetTextExtentPoint32W for its width, the font's own line height from
// GetTextMetricsW), fits the control; Japanese keeps the design's font and other languages
// take the system's message font, also at the 9 points of Windows 10 and 11 (16 pixels at
// 96 dpi, taller than the design's 12-pixel label). And the size the window asks for on a
// monitor of another DPI keeps its client area exactly the design's, scaled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/Catalogue.h"
#include "ui/win32/MainWindow.h"
#include "ui/win32/Layout.h"

#include <windows.h>

namespace {

// WM_DPICHANGED (winuser.h of Windows 8.1 and later), WM_GETDPISCALEDSIZE (Windows 10 1703).
constexpr UINT DpiChanged = 0x02E0;
constexpr UINT GetDpiScaledSize = 0x02E4;

// The system's message font set to a size for as long as it lives (this process only: the
// setting is not saved), then put back.
class MessageFontScope {
 public:
  explicit MessageFontScope(int points) {
    original_.cbSize = sizeof original_;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof original_, &original_, 0);
    if (points == 0) return;
    NONCLIENTMETRICSW metrics = original_;
    metrics.lfMessageFont.lfHeight = -MulDiv(points, 96, 72);
    changed_ = SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof metrics, &metrics, 0) != FALSE;
  }
  ~MessageFontScope() {
    if (changed_) SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof original_, &original_, 0);
  }
  bool Changed() const { return changed_; }

 private:
  NONCLIENTMETRICSW original_{};
  bool changed_ = false;
};

std::wstring TextOf(HWND control) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::string Utf8(const std::wstring& wide) {
  std::string out(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, out.data(), static_cast<int>(out.size()), nullptr, nullptr);
  out.pop_back();
  return out;
}

BOOL CALLBACK Collect(HWND child, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
  return TRUE;
}

// The width a control leaves its text, by its kind, at the given dpi.
int Room(HWND control, UINT dpi) {
  RECT client;
  GetClientRect(control, &client);
  wchar_t className[32] = {};
  GetClassNameW(control, className, 32);
  if (lstrcmpiW(className, L"Static") == 0) return client.right;
  const LONG_PTR type = GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK;
  if (type == BS_GROUPBOX) return client.right - ui::Scale(16, dpi);  // the frame's ends
  if (type == BS_AUTOCHECKBOX || type == BS_AUTORADIOBUTTON) return client.right - ui::Scale(17, dpi);  // the box
  return client.right - ui::Scale(6, dpi);  // inside a push button's bevel
}

struct FitCase {
  const char* language;
  int messagePoints;  // the message font's size; 0: the system's as it is
};

class WindowFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(WindowFit, EveryTextFitsAt96And144Dpi) {
  text::LanguageScope language(GetParam().language);
  const MessageFontScope messageFont(GetParam().messagePoints);
  if (GetParam().messagePoints != 0) {
    ASSERT_TRUE(messageFont.Changed());
  }
  ui::MainWindow window(GetModuleHandleW(nullptr));
  std::vector<HWND> controls;
  EnumChildWindows(window.Handle(), &Collect, reinterpret_cast<LPARAM>(&controls));
  ASSERT_GE(controls.size(), 24u);
  for (UINT dpi : {96u, 144u}) {
    RECT suggested{0, 0, ui::Scale(296, dpi), ui::Scale(324, dpi)};
    SendMessageW(window.Handle(), DpiChanged, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    for (HWND control : controls) {
      std::wstring text = TextOf(control);
      if (text.empty()) continue;
      std::erase(text, L'&');  // the access key's mark is not drawn
      const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
      ASSERT_NE(font, nullptr);
      HDC dc = GetDC(control);
      const HGDIOBJ previous = SelectObject(dc, font);
      SIZE extent{};
      GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
      TEXTMETRICW metrics{};
      GetTextMetricsW(dc, &metrics);
      SelectObject(dc, previous);
      ReleaseDC(control, dc);
      RECT client;
      GetClientRect(control, &client);
      SCOPED_TRACE(std::to_string(dpi) + " dpi: \"" + Utf8(text) + "\"");
      EXPECT_LE(extent.cx, Room(control, dpi)) << "too wide";
      EXPECT_LE(metrics.tmHeight, client.bottom) << "too high: a line of its font is cut off";
    }
  }

  // The font: the design's for Japanese, the system's message font for the others.
  LOGFONTW used{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(controls.front(), WM_GETFONT, 0, 0)), sizeof used, &used);
  if (std::string(GetParam().language) == "ja") {
    EXPECT_STREQ(used.lfFaceName, L"ＭＳ Ｐゴシック");
    EXPECT_EQ(used.lfCharSet, SHIFTJIS_CHARSET);
  } else {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    EXPECT_STREQ(used.lfFaceName, metrics.lfMessageFont.lfFaceName);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowFit,
                         ::testing::Values(FitCase{"ja", 0}, FitCase{"en", 0}, FitCase{"en", 9}),
                         [](const auto& info) {
                           return std::string(info.param.language) +
                                  (info.param.messagePoints != 0 ? std::to_string(info.param.messagePoints) + "pt" : "");
                         });

// Asked for its size at another DPI (before a move between monitors), the window answers
// with the frame at that DPI around the design's client area scaled exactly: the
// system's own guess scales the whole frame and can be a pixel off.
TEST(WindowDpi, ScaledSizeKeepsTheExactClientArea) {
  ui::MainWindow window(GetModuleHandleW(nullptr));
  using AdjustForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  const auto adjustForDpi = reinterpret_cast<AdjustForDpiFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
  ASSERT_NE(adjustForDpi, nullptr);
  for (UINT dpi : {96u, 120u, 144u, 168u, 192u}) {
    SCOPED_TRACE(std::to_string(dpi) + " dpi");
    SIZE size{};
    ASSERT_TRUE(SendMessageW(window.Handle(), GetDpiScaledSize, dpi, reinterpret_cast<LPARAM>(&size)));
    RECT frame{0, 0, 0, 0};
    adjustForDpi(&frame, static_cast<DWORD>(GetWindowLongPtrW(window.Handle(), GWL_STYLE)), FALSE,
                 static_cast<DWORD>(GetWindowLongPtrW(window.Handle(), GWL_EXSTYLE)), dpi);
    EXPECT_EQ(size.cx - (frame.right - frame.left), ui::Scale(296, dpi));
    EXPECT_EQ(size.cy - (frame.bottom - frame.top), ui::Scale(324, dpi));
  }
  // At the window's own DPI, the answer is the size it has.
  HDC screen = GetDC(nullptr);
  const UINT own = static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSY));
  ReleaseDC(nullptr, screen);
  SIZE size{};
  SendMessageW(window.Handle(), GetDpiScaledSize, own, reinterpret_cast<LPARAM>(&size));
  RECT outer;
  GetWindowRect(window.Handle(), &outer);
  EXPECT_EQ(size.cx, outer.right - outer.left);
  EXPECT_EQ(size.cy, outer.bottom - outer.top);
}

}  // namespace
