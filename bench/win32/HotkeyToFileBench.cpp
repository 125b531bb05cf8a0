// Under Wine (or on Windows): how long a hotkey press takes to become a 1920x1080 PNG file,
// against the PNG encoder alone on the same picture, in the same process; and our copy of
// the whole desktop against a bare BitBlt + GetDIBits of the same rectangle. A full-screen
// window shows a corpus screenshot, so the capture holds a real desktop's pixels; the
// press is the program's own road (WM_HOTKEY to its window: beep, BitBlt of the whole
// desktop, naming, SaveBitmap). Wall-clock medians; the ratios say whether the encoder
// dominates and what our copy costs over the system's.
#include "app/FormHandlers.h"
#include "app/ports/MainWindowView.h"
#include "bench/support/Corpus.h"
#include "gfx/Stream.h"
#include "output/SaveBitmap.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32Shell.h"

#include <windows.h>

#include <cstdio>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/Timing.h"

namespace {

constexpr int Runs = 9;
constexpr char Picture[] = "desktop_1920x1080.png";

// The settings of a press: the whole desktop as PNG into one folder.
class BenchView : public app::IMainWindowView {
 public:
  explicit BenchView(std::string folder) : folder_(std::move(folder)) {}
  bool chkCtrl() const override { return true; }
  bool chkShift() const override { return true; }
  bool chkAlt() const override { return false; }
  bool chkWin() const override { return false; }
  std::string edtHot() const override { return "W"; }
  std::string edtDir() const override { return folder_; }
  void SetEdtDir(const std::string&) override {}
  app::CaptureArea radioArea() const override { return app::caDesktop; }
  app::SaveMethod radioSave() const override { return app::smFolder; }
  app::OutputFormat radioFormat() const override { return app::ofPNG; }
  // The bench's settings are fixed: nothing sets them.
  void SetHotkeyControls(const app::THotkeyControls&) override {}
  void SetRadioArea(app::CaptureArea) override {}
  void SetRadioSave(app::SaveMethod) override {}
  void SetRadioFormat(app::OutputFormat) override {}
  void Minimize() override {}

 private:
  std::string folder_;
};

const gfx::TBitmap* shown = nullptr;
app::TfrmMain* form = nullptr;

// Paints the corpus picture (bottom-up 24-bit rows, as a DIB) and hands hotkeys to the form.
LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), shown->Width(), shown->Height(), 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    SetDIBitsToDevice(dc, 0, 0, shown->Width(), shown->Height(), 0, 0, 0, shown->Height(), shown->Bits(), &info,
                      DIB_RGB_COLORS);
    EndPaint(window, &paint);
    return 0;
  }
  if (message == WM_HOTKEY && form != nullptr) {
    form->WMHotKey(static_cast<int>(wParam));
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// The least a program can do to read the screen: BitBlt of the rectangle from the screen's
// device context into a compatible bitmap, then GetDIBits into 32-bit rows.
void BareCopy(const RECT& rect, std::vector<std::uint8_t>& rows) {
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
  SelectObject(memory, previous);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  rows.resize(static_cast<std::size_t>(width) * height * 4);
  GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), rows.data(), &info, DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

double NowMs() {
  LARGE_INTEGER counter, frequency;
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  return 1e3 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

}  // namespace

int main() {
  const gfx::TBitmap& picture = benchsupport::CorpusBitmap(Picture);
  shown = &picture;

  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = &WindowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"VantoraBenchScreen";
  RegisterClassW(&windowClass);
  HWND window = CreateWindowExW(WS_EX_TOPMOST, windowClass.lpszClassName, L"bench", WS_POPUP | WS_VISIBLE, 0, 0,
                                picture.Width(), picture.Height(), nullptr, nullptr, windowClass.hInstance, nullptr);
  UpdateWindow(window);
  for (int i = 0; i < 20; ++i) {
    Pump();
    Sleep(50);
  }

  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vantora-bench";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  BenchView view(folder.string() + "\\");
  win32::Win32Desktop desktop(window);
  win32::Win32Shell shell(window);
  app::TfrmMain theForm(view, desktop, shell);
  form = &theForm;

  // The press: posted to the window, handled by its message loop, the file written.
  std::vector<double> press;
  for (int run = 0; run < Runs; ++run) {
    const double start = NowMs();
    PostMessageW(window, WM_HOTKEY, app::TfrmMain::HotkeyId, 0);
    Pump();
    press.push_back(NowMs() - start);
    std::filesystem::remove(folder / "1-.png");
  }

  // The capture alone (beep, BitBlt of the desktop), then the encoder alone on its
  // picture, into a file of the same folder.
  std::vector<double> copy;
  for (int run = 0; run < Runs; ++run) {
    const double start = NowMs();
    app::TCapture shot = theForm.CaptureScreen();
    copy.push_back(NowMs() - start);
  }
  // Our copy of the whole desktop without the beep (region, bitmap of the screen's format,
  // BitBlt into it), against the bare copy of the same rectangle.
  std::vector<double> ours, bare;
  std::vector<std::uint8_t> bareRows;
  RECT rect{};
  for (int run = 0; run < Runs; ++run) {
    double start = NowMs();
    const app::TCaptureRegion region = desktop.CaptureRegion(desktop.GetDesktopWindow(), app::TSurface::Desktop);
    gfx::TBitmap bitmap;
    bitmap.SetPixelFormat(desktop.ScreenPixelFormat());
    bitmap.SetSize(region.Width(), region.Height());
    desktop.CopyToBitmap(region, bitmap);
    ours.push_back(NowMs() - start);
    rect = {region.bounds.Left, region.bounds.Top, region.bounds.Right, region.bounds.Bottom};
    start = NowMs();
    BareCopy(rect, bareRows);
    bare.push_back(NowMs() - start);
  }
  std::vector<double> beep;
  for (int run = 0; run < Runs; ++run) {
    const double start = NowMs();
    desktop.MessageBeep();
    beep.push_back(NowMs() - start);
  }
  app::TCapture capture = theForm.CaptureScreen();
  std::vector<double> encoder;
  for (int run = 0; run < Runs; ++run) {
    gfx::TBitmap copy;
    copy.Assign(capture.bitmap.get());
    const double start = NowMs();
    {
      gfx::TFileStream file((folder / "encoder.png").string(), gfx::TFileMode::fmCreate);
      output::SaveBitmapToStream(copy, app::ofPNG, file);
    }
    encoder.push_back(NowMs() - start);
  }
  std::filesystem::remove_all(folder);

  // The capture must be the picture on the screen, or the figures mean nothing.
  gfx::TBitmap captured;
  captured.Assign(capture.bitmap.get());
  captured.SetPixelFormat(gfx::pf24bit);
  bool same = captured.Width() == picture.Width() && captured.Height() == picture.Height();
  for (int y = 0; same && y < picture.Height(); ++y)
    same = std::memcmp(captured.ScanLine(y), picture.ScanLine(y), static_cast<std::size_t>(picture.Width()) * 3) == 0;

  const double pressMs = benchsupport::Median(press), encoderMs = benchsupport::Median(encoder);
  std::printf("capture %dx%d PNG, median of %d runs; capture equals the screen: %s\n", capture.bitmap->Width(),
              capture.bitmap->Height(), Runs, same ? "yes" : "NO");
  std::printf("hotkey-to-file  %8.1f ms\n", pressMs);
  std::printf("capture alone   %8.1f ms (of which the beep %.1f ms)\n", benchsupport::Median(copy),
              benchsupport::Median(beep));
  std::printf("encoder alone   %8.1f ms\n", encoderMs);
  std::printf("ratio           %8.2f (press / encoder)\n", pressMs / encoderMs);
  const double oursMs = benchsupport::Median(ours), bareMs = benchsupport::Median(bare);
  std::printf("desktop copy    %8.1f ms ours (%ldx%ld at %ld,%ld), %.1f ms bare BitBlt + GetDIBits\n", oursMs,
              rect.right - rect.left, rect.bottom - rect.top, rect.left, rect.top, bareMs);
  std::printf("ratio           %8.2f (ours / bare; target 1.10 at most)\n", oursMs / bareMs);
  DestroyWindow(window);
  return same ? 0 : 1;
}
