// The wlroots road on a headless sway showing a corpus screenshot (1920x1080) as its
// background, in one run:
//   HotkeyToFile/<format>  one hotkey press handled (WMHotKey: capture through
//                          wlr-screencopy, conversion, naming, encoder, file closed)
//   EncoderAlone/<format>  SaveBitmap of the same picture, already 24 bits
//   TwoOutputsDesktop      the desktop of two 1920x1080 outputs side by side, copied and
//                          made the encoders' 24-bit picture (what a press does before naming
//                          and encoding)
// Formats: 0 BMP, 1 PNG. The target: HotkeyToFile within 1.15 times EncoderAlone.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/MainForm.h"
#include "bench/support/PressLoops.h"
#include "output/SaveBitmap.h"
#include "platform/road/CaptureDesktops.h"
#include "platform/wayland/OutputLayout.h"
#include "platform/wayland/WaylandConnection.h"
#include "tests/support/FakePorts.h"
#include "tests/support/WaitFor.h"
#include "tests/support/wayland/SwaySession.h"

namespace {

namespace fs = std::filesystem;

const char* const Extensions[] = {".bmp", ".png"};

// The session, with the picture as the output's background, and the road the program
// would choose on it.
struct Session {
  Session() : sway(1920, 1080, {"output HEADLESS-1 bg " + Picture() + " stretch"}) {
    for (const std::string& entry : sway.Env()) values[entry.substr(0, entry.find('='))] = entry.substr(entry.find('=') + 1);
    for (const char* name : {"WAYLAND_DISPLAY", "SWAYSOCK", "XDG_RUNTIME_DIR"}) environment.Set(name, values[name].c_str());
    environment.Set("XDG_SESSION_TYPE", "wayland");
    // swaybg draws the background a moment after the output comes up.
    testsupport::WaitFor([&] {
      road::TCaptureRoad probe(environment);
      if (probe.Road().Name() != "wlroots") return false;
      app::IDesktop& desktop = probe.Desktop();
      const app::TSurfaceCapture capture = desktop.CaptureSurface(desktop.GetDesktopWindow(), app::TSurface::Desktop);
      const std::uint8_t* p = capture.bitmap->ScanLine(540) + 3 * 960;  // the middle pixel of the 24-bit picture
      return !(p[0] == 0 && p[1] == 0 && p[2] == 0) && !(p[0] == 0x99 && p[1] == 0x66 && p[2] == 0x33);
    });
  }
  // The corpus picture, copied where the session's user can read it.
  static std::string Picture() {
    const std::string copy = fs::temp_directory_path() / ("vantora-bench-bg-" + std::to_string(getpid()) + ".png");
    fs::copy_file(VANTORA_CORPUS "/desktop_1920x1080.png", copy, fs::copy_options::overwrite_existing);
    fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    return copy;
  }
  waylandtest::SwaySession sway;
  std::map<std::string, std::string> values;
  road::TSessionEnvironment environment;
};
Session& TheSession() {
  static Session session;
  return session;
}

struct Program {
  Program() : chosen(TheSession().environment) {
    folder = fs::temp_directory_path() / ("vantora-swaybench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    view.area = app::caDesktop;
    view.save = app::smFolder;
    view.dir = folder.string() + "/";
    if (chosen.Road().Name() == "wlroots") form = std::make_unique<app::TfrmMain>(view, chosen.Desktop(), shell);
  }
  ~Program() {
    form.reset();
    fs::remove_all(folder);
  }
  std::string FirstFile() const { return view.dir + "1-" + Extensions[view.format]; }

  road::TCaptureRoad chosen;
  testsupport::FakeView view;
  testsupport::FakeShell shell;
  std::unique_ptr<app::TfrmMain> form;
  fs::path folder;
};

void HotkeyToFile(benchmark::State& state) {
  Program program;
  if (!program.form) return state.SkipWithError("the wlroots road was not chosen");
  program.view.format = static_cast<app::OutputFormat>(state.range(0));
  benchsupport::TimeHotkeyPresses(state, *program.form, program.FirstFile(), Extensions[state.range(0)]);
}

void EncoderAlone(benchmark::State& state) {
  Program program;
  if (!program.form) return state.SkipWithError("the wlroots road was not chosen");
  app::TCapture capture = program.form->CaptureScreen();
  capture.bitmap->SetPixelFormat(gfx::pf24bit);
  const std::string path = program.view.dir + "alone" + Extensions[state.range(0)];
  benchsupport::TimeEncoderAlone(state, *capture.bitmap, path, Extensions[state.range(0)]);
}

// A second output made beside the first (sway's headless backend makes outputs on request),
// both showing the corpus picture.
void TwoOutputsDesktop(benchmark::State& state) {
  Session& session = TheSession();
  static const bool secondOutput = [&] {
    session.sway.Message("command", "create_output");
    session.sway.Message("command", "output HEADLESS-2 resolution 1920x1080 position 1920 0 scale 1 bg " +
                                        Session::Picture() + " stretch");
    return true;
  }();
  (void)secondOutput;
  std::unique_ptr<wayland::WaylandConnection> connection;
  if (!testsupport::WaitFor([&] {
        const std::string display = session.values["XDG_RUNTIME_DIR"] + "/" + session.values["WAYLAND_DISPLAY"];
        connection = std::make_unique<wayland::WaylandConnection>(display.c_str());
        return wayland::DesktopBounds(connection->Outputs()) == gfx::TRect{0, 0, 3840, 1080};
      }))
    return state.SkipWithError("the second output did not come");
  for (auto _ : state) {
    std::unique_ptr<gfx::TBitmap> desktop =
        wayland::CopyDesktopRegion(*connection, wayland::DesktopBounds(connection->Outputs()));
    desktop->SetPixelFormat(gfx::pf24bit);  // as the save does first
    benchmark::DoNotOptimize(desktop->ScanLine(0));
  }
}

BENCHMARK(HotkeyToFile)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(EncoderAlone)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TwoOutputsDesktop)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
