#pragma once
// The two timed loops every capture road's benchmark shares, so that a road's rows are
// measured alike: one hotkey press handled to a closed file, and the encoder alone on
// the same picture. Each file written is measured and removed outside the timing.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/MainForm.h"
#include "gfx/Bitmap.h"
#include "output/SaveBitmap.h"

namespace benchsupport {

// This process's minor page faults so far: memory it touched for the first time.
inline long MinorPageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// WMHotKey per iteration; the press writes firstFile, which is removed untimed. Also the
// page faults a press takes in a program that keeps running (the buffers it keeps between
// presses take none after the first).
inline void TimeHotkeyPresses(benchmark::State& state, app::TfrmMain& form, const std::string& firstFile,
                              const std::string& label) {
  std::uintmax_t bytes = 0;
  const long faults = MinorPageFaults();
  for (auto _ : state) {
    form.WMHotKey(app::TfrmMain::HotkeyId);
    state.PauseTiming();
    bytes = std::filesystem::file_size(firstFile);
    std::filesystem::remove(firstFile);
    state.ResumeTiming();
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
  state.counters["page_faults_per_press"] =
      static_cast<double>(MinorPageFaults() - faults) / static_cast<double>(state.iterations());
  state.SetLabel(label);
}

// SaveBitmap of picture (already 24 bits) to path per iteration.
inline void TimeEncoderAlone(benchmark::State& state, gfx::TBitmap& picture, const std::string& path,
                             const std::string& label) {
  std::uintmax_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    gfx::TBitmap copy;
    copy.Assign(&picture);  // shares the pixels; the encoders only read them
    state.ResumeTiming();
    output::SaveBitmap(copy, path);
    state.PauseTiming();
    bytes = std::filesystem::file_size(path);
    std::filesystem::remove(path);
    state.ResumeTiming();
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
  state.SetLabel(label);
}

}  // namespace benchsupport
