// The choice of a capture's number in a folder that already holds captures 1 to N of the
// same title: one listing of the folder (what a press does) against a look at each name in
// turn (what it did before). Nothing is written: the creation is taken to succeed. On a
// local disk both are cheap; on a network folder each look is a round trip of its own.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/CaptureNumber.h"
#include "app/CaptureRequest.h"
#include "gfx/PathKind.h"

namespace {

constexpr char Title[] = "Terminal";
constexpr char Extension[] = ".png";

// A fresh folder holding 1-Terminal.png to count-Terminal.png, removed at the end.
class TFilledFolder {
 public:
  explicit TFilledFolder(int count) {
    char pattern[] = "/tmp/vantora-bench-number-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) std::abort();
    path_ = std::string(pattern) + "/";
    for (int n = 1; n <= count; ++n) std::ofstream(app::CandidateName(path_, n, Title, Extension));
  }
  ~TFilledFolder() { std::filesystem::remove_all(path_); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

void BM_OneListing(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  TFilledFolder folder(count);
  for (auto _ : state) {
    auto chosen = app::CreateUnderFirstFreeNumber(folder.Path(), Title, Extension, app::SystemCaptureFolder(),
                                                  [](const std::string&) { return true; });
    if (chosen != app::CandidateName(folder.Path(), count + 1, Title, Extension)) std::abort();
    benchmark::DoNotOptimize(chosen);
  }
}

void BM_LookAtEachName(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  TFilledFolder folder(count);
  for (auto _ : state) {
    int number = 1;
    while (gfx::PathKindOf(app::CandidateName(folder.Path(), number, Title, Extension)) == gfx::TPathKind::pkOther)
      ++number;
    if (number != count + 1) std::abort();
    benchmark::DoNotOptimize(number);
  }
}

}  // namespace

BENCHMARK(BM_OneListing)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookAtEachName)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
