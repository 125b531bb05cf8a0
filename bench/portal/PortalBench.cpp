// The portal road (as on GNOME) against the real portal frontend, whose Screenshot is our
// fake backend handing out copies of the corpus's 1920x1080 desktop as a PNG file:
//   HotkeyToFile/PNG   one hotkey press handled (WMHotKey: beep, the Screenshot call and
//                      its answer over the session bus, reading the portal's PNG file and
//                      removing it, conversion, naming, encoder, file closed)
//   PortalCapture      the capture alone (call, answer, reading and removing the file)
//   EncoderAlone/PNG   SaveBitmap of the same picture, already 24 bits
// A desktop's own screenshot service also renders and encodes its PNG file, which is not
// counted here: this is the cost on our side of the road.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "app/MainForm.h"
#include "bench/support/PressLoops.h"
#include "output/SaveBitmap.h"
#include "platform/portal/PortalCapture.h"
#include "platform/portal/PortalDesktop.h"
#include "tests/support/portal/PortalSession.h"
#include "tests/support/FakePorts.h"

namespace {

namespace fs = std::filesystem;

const std::string Picture = std::string(VANTORA_CORPUS) + "/desktop_1920x1080.png";

portaltest::PortalSession& Session() {
  static portaltest::PortalSession session(Picture, {});
  return session;
}

struct Program {
  Program()
      : bus(Session().Connect()),
        desktop(std::make_unique<portal::PortalDesktop>(bus)),
        form(view, *desktop, shell) {
    folder = fs::temp_directory_path() / ("vantora-bench-portal-" + std::to_string(getpid()));
    fs::create_directories(folder);
    view.area = app::caDesktop;
    view.save = app::smFolder;
    view.format = output::ofPNG;
    view.dir = folder.string() + "/";
  }
  ~Program() { fs::remove_all(folder); }

  testsupport::FakeView view;
  testsupport::FakeShell shell;
  dbus::TBus bus;
  std::unique_ptr<portal::PortalDesktop> desktop;
  app::TfrmMain form;
  fs::path folder;
};

void HotkeyToFile(benchmark::State& state) {
  Program program;
  benchsupport::TimeHotkeyPresses(state, program.form, program.view.dir + "1-.png", ".png");
}

void PortalCaptureAlone(benchmark::State& state) {
  Program program;
  for (auto _ : state) {
    auto bitmap = portal::PortalCapture(program.bus).Capture(app::TSurface::Desktop);
    benchmark::DoNotOptimize(bitmap->Bits());
  }
}

void EncoderAlone(benchmark::State& state) {
  Program program;
  auto bitmap = portal::PortalCapture(program.bus).Capture(app::TSurface::Desktop);
  bitmap->SetPixelFormat(gfx::pf24bit);
  benchsupport::TimeEncoderAlone(state, *bitmap, program.view.dir + "alone.png", ".png");
}

}  // namespace

BENCHMARK(HotkeyToFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PortalCaptureAlone)->Name("PortalCapture")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(EncoderAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
