// The Win32 window in each language at 96 and 144 dpi: every text, measured with the font
// its control uses (GetTextExtentPoint32W), fits the control; Japanese keeps the design's
// font and other languages take the system's message font.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/Catalogue.h"
#include "ui/win32/MainWindow.h"
#include "ui/win32/Layout.h"

#include <windows.h>

namespace {

// WM_DPICHANGED (winuser.h of Windows 8.1 and later).
constexpr UINT DpiChanged = 0x02E0;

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

class WindowFit : public ::testing::TestWithParam<const char*> {};

TEST_P(WindowFit, EveryTextFitsAt96And144Dpi) {
  text::LanguageScope language(GetParam());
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
      SelectObject(dc, previous);
      ReleaseDC(control, dc);
      RECT client;
      GetClientRect(control, &client);
      SCOPED_TRACE(std::to_string(dpi) + " dpi: \"" + Utf8(text) + "\"");
      EXPECT_LE(extent.cx, Room(control, dpi)) << "too wide";
      EXPECT_LE(extent.cy, client.bottom + ui::Scale(2, dpi)) << "too high";
    }
  }

  // The font: the design's for Japanese, the system's message font for the others.
  LOGFONTW used{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(controls.front(), WM_GETFONT, 0, 0)), sizeof used, &used);
  if (std::string(GetParam()) == "ja") {
    EXPECT_STREQ(used.lfFaceName, L"ＭＳ Ｐゴシック");
    EXPECT_EQ(used.lfCharSet, SHIFTJIS_CHARSET);
  } else {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    EXPECT_STREQ(used.lfFaceName, metrics.lfMessageFont.lfFaceName);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowFit, ::testing::Values("ja", "en"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
