// The KWin road on a real KWin (virtual 1920x1080 screen, software rendering) showing a
// corpus screenshot in a full-screen test window:
//   HotkeyToFile/<format>  one hotkey press handled (WMHotKey: capture through KWin's
//                          screenshot service, the pixels through the pipe, conversion,
//                          naming, encoder, file closed), the whole desktop
//   EncoderAlone/<format>  SaveBitmap of the same picture, already 24 bits
//   KWinAnswerAlone        KWin's share: the screenshot call until its pipe ends,
//                          nothing converted or saved
// Formats: 0 BMP, 1 PNG.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/MainForm.h"
#include "bench/support/PressLoops.h"
#include "output/SaveBitmap.h"
#include "platform/kwin/KWinDesktop.h"
#include "tests/support/kwin/KWinSession.h"
#include "tests/support/FakePorts.h"

namespace {

namespace fs = std::filesystem;

const char* const Extensions[] = {".bmp", ".png"};

kwintest::KWinSession& Session() {
  static kwintest::KWinSession* session = [] {
    kwintest::KWinSessionOptions options;
    options.width = 1920;
    options.height = 1080;
    auto* s = new kwintest::KWinSession(options);
    s->OpenWindow({"--fullscreen", VANTORA_CORPUS "/desktop_1920x1080.png"});
    return s;
  }();
  return *session;
}

// The capture logic on KWin: a view set to the whole desktop and the folder method.
struct Program {
  Program() : bus(Session().Connect()), desktop(bus), form(view, desktop, shell) {
    folder = fs::temp_directory_path() / ("vantora-kwin-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    view.area = app::caDesktop;
    view.save = app::smFolder;
    view.dir = folder.string() + "/";
  }
  ~Program() { fs::remove_all(folder); }
  std::string FirstFile() const { return view.dir + "1-" + Extensions[view.format]; }

  testsupport::FakeView view;
  testsupport::FakeShell shell;
  dbus::TBus bus;
  kwin::TKWinDesktop desktop;
  app::TfrmMain form;
  fs::path folder;
};

void HotkeyToFile(benchmark::State& state) {
  Program program;
  program.view.format = static_cast<app::OutputFormat>(state.range(0));
  benchsupport::TimeHotkeyPresses(state, program.form, program.FirstFile(), Extensions[state.range(0)]);
}

void EncoderAlone(benchmark::State& state) {
  Program program;
  app::TCapture capture = program.form.CaptureScreen();
  capture.bitmap->SetPixelFormat(gfx::pf24bit);
  const std::string path = program.view.dir + "alone" + Extensions[state.range(0)];
  benchsupport::TimeEncoderAlone(state, *capture.bitmap, path, Extensions[state.range(0)]);
}

void KWinAnswerAlone(benchmark::State& state) {
  const dbus::TBus bus = Session().Connect();
  const kwin::TScreenShot2 screenShot(bus, kwin::TKWinDesktop::DefaultTimeout);
  std::size_t bytes = 0;
  for (auto _ : state) bytes = screenShot.CaptureWorkspace().pixels.size();
  state.counters["pixel_bytes"] = static_cast<double>(bytes);
}

BENCHMARK(HotkeyToFile)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(EncoderAlone)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(KWinAnswerAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
