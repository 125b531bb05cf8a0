#pragma once
// The two timed loops every capture road's benchmark shares, so that a road's rows are
// measured alike: one hotkey press handled to a closed file, and the encoder alone on
// the same picture. Each file written is measured and removed outside the timing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/MainForm.h"
#include "gfx/Bitmap.h"
#include "output/SaveBitmap.h"

namespace benchsupport {

// WMHotKey per iteration; the press writes firstFile, which is removed untimed.
inline void TimeHotkeyPresses(benchmark::State& state, app::TfrmMain& form, const std::string& firstFile,
                              const std::string& label) {
  std::uintmax_t bytes = 0;
  for (auto _ : state) {
    form.WMHotKey(app::TfrmMain::HotkeyId);
    state.PauseTiming();
    bytes = std::filesystem::file_size(firstFile);
    std::filesystem::remove(firstFile);
    state.ResumeTiming();
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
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
