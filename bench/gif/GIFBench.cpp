// GIF output against giflib, side by side in one run on the corpus screenshots:
//   Save:  SaveBitmapToStream(.gif) into memory  vs  the 216-colour indices computed from
//          the 24-bit rows plus giflib (EGifPutLine) writing the same frame into memory;
//   LZW:   our code stream with its sub-blocks (TLZWEncoder on the frame's indices)  vs
//          giflib encoding the same indices (screen and image descriptors, lines, close).
// "Cold" makes every buffer afresh, as a hotkey press does; "Warm" reuses output buffers.
// Before timing, each picture is checked: giflib decodes our file to the indices giflib was fed.
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "output/SaveBitmap.h"
#include "bench/support/Corpus.h"
#include "gfx/BufferedWriteStream.h"
#include "gfx/Stream.h"
#include "gif/LZWEncoder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// 36 r' + 6 g' + b' with v' = (v + 3) div 51, by table: the cheapest way to the indices.
struct CubeShares {
  std::array<std::uint8_t, 256> red{}, green{}, blue{};
  CubeShares() {
    for (int v = 0; v < 256; ++v) {
      // For each channel value v the step is (v + 3) / 51, so v = 47 gives 50 / 51 = 0, v = 48
      // gives 1 and v = 255 gives 258 / 51 = 5; white therefore maps to 180 + 30 + 5 = 215, the
      // last of the 216 indices.
      red[v] = static_cast<std::uint8_t>(36 * ((v + 3) / 51));
      green[v] = static_cast<std::uint8_t>(6 * ((v + 3) / 51));
      blue[v] = static_cast<std::uint8_t>((v + 3) / 51);
    }
  }
};
// Built once during static initialisation, before main, and only read afterwards by CubeIndices on
// every side that needs indices.
const CubeShares shares;

// Expects rows of 3 bytes per pixel in blue, green, red order and an out buffer of at least
// Width() x Height() bytes; the indices are packed with no row padding, which is the layout
// EGifPutLine and TLZWEncoder read.
void CubeIndices(const gfx::TBitmap& bitmap, std::uint8_t* out) {
  const int width = bitmap.Width();
  for (int y = 0; y < bitmap.Height(); ++y, out += width) {
    const std::uint8_t* bgr = bitmap.ScanLine(y);
    // bgr[2] is red and bgr[0] is blue, so the sum gives 36 r' + 6 g' + b'.
    for (int x = 0; x < width; ++x, bgr += 3)
      out[x] = static_cast<std::uint8_t>(shares.red[bgr[2]] + shares.green[bgr[1]] + shares.blue[bgr[0]]);
  }
}

// ---- giflib into memory ----

int AppendOutput(GifFileType* gif, const GifByteType* data, int count) {
  // UserData is the Bytes vector GiflibEncode passed to EGifOpen; returning count tells giflib
  // that every byte was taken.
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), data, data + count);
  return count;
}

// Writes the picture onto an opened giflib output (memory or file) and closes it.
void GiflibWrite(GifFileType* gif, const std::uint8_t* indices, int width, int height) {
  // The map has 256 entries to match the 8 bits per pixel; entries 216 to 255 stay black and no
  // index from CubeIndices reaches them.
  GifColorType colours[256] = {};
  // Entry i is the inverse of CubeIndices: i = 215 gives 51 * 5 for red (215 / 36), green (35 % 6)
  // and blue (215 % 6), which is white.
  for (int i = 0; i < 216; ++i)
    colours[i] = {static_cast<GifByteType>(51 * (i / 36)), static_cast<GifByteType>(51 * (i / 6 % 6)),
                  static_cast<GifByteType>(51 * (i % 6))};
  int error = 0;
  ColorMapObject* map = GifMakeMapObject(256, colours);
  // A null gif means the open failed; this failure and any failed descriptor abort the run. There
  // is no global colour map; the frame carries its own local map.
  if (gif == nullptr || map == nullptr || EGifPutScreenDesc(gif, width, height, 8, 0, nullptr) != GIF_OK ||
      EGifPutImageDesc(gif, 0, 0, width, height, false, map) != GIF_OK)
    std::abort();
  // Rows are handed over one at a time, each width bytes into the packed indices.
  for (int y = 0; y < height; ++y)
    if (EGifPutLine(gif, const_cast<GifPixelType*>(indices + std::size_t(y) * width), width) != GIF_OK) std::abort();
  // Closing writes the trailer and releases gif, so gif must not be used after this line; the map
  // is freed separately because the program made it.
  if (EGifCloseFile(gif, &error) != GIF_OK) std::abort();
  GifFreeMapObject(map);
}

void GiflibEncode(const std::uint8_t* indices, int width, int height, Bytes& out) {
  int error = 0;
  // EGifOpen gets the output vector as its user data and AppendOutput appends each chunk giflib
  // writes.
  GiflibWrite(EGifOpen(&out, AppendOutput, &error), indices, width, height);
}

// Every File benchmark overwrites this one path on each iteration; main removes it after all runs.
const char* const FilePath = "/tmp/vantora-bench-gif.gif";

// ---- our side ----

void OurSave(gfx::TBitmap& bitmap, gfx::TMemoryStream& stream) {
  // Covers the whole save road for GIF, including the colour reduction from 24-bit rows.
  output::SaveBitmapToStream(bitmap, output::ofGIF, stream);
}

void OurLZW(const std::uint8_t* indices, int width, int height, gfx::TMemoryStream& stream) {
  gif::TLZWEncoder encoder;
  // Only the code stream is written, from indices already computed, so this measures the LZW coder
  // without the reduction.
  encoder.Encode(stream, 8, width, height, false, indices, 256);
}

// Our file must decode (with giflib) to the indices giflib itself was given.
int Decodes(GifFileType* gif, GifByteType* buffer, int count) {
  // The pair holds our file's bytes and the offset read so far; CheckOutput owns it on its stack.
  auto* source = static_cast<std::pair<const Bytes*, std::size_t>*>(gif->UserData);
  // Clamped to what remains, so a read at the end returns 0 bytes instead of reading past the
  // vector.
  const std::size_t n = std::min<std::size_t>(count, source->first->size() - source->second);
  std::memcpy(buffer, source->first->data() + source->second, n);
  source->second += n;
  return static_cast<int>(n);
}

// Runs for each picture before its benchmarks are registered and aborts the program on a mismatch,
// so no timing is reported for output that decodes wrong.
void CheckOutput(const std::string& name) {
  auto bitmap = benchsupport::CorpusCopy(name);
  Bytes indices(std::size_t(bitmap->Width()) * bitmap->Height());
  CubeIndices(*bitmap, indices.data());
  gfx::TMemoryStream stream;
  // OurSave does its own reduction, so a match also shows that it picks the same cube index as
  // CubeIndices for every pixel.
  OurSave(*bitmap, stream);
  const Bytes file(stream.Bytes().begin(), stream.Bytes().end());
  std::pair<const Bytes*, std::size_t> source{&file, 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&source, Decodes, &error);
  // The file must hold exactly one frame whose raster equals the indices byte for byte.
  if (gif == nullptr || DGifSlurp(gif) != GIF_OK || gif->ImageCount != 1 ||
      std::memcmp(gif->SavedImages[0].RasterBits, indices.data(), indices.size()) != 0) {
    std::fprintf(stderr, "%s: our GIF does not decode to the expected indices\n", name.c_str());
    std::abort();
  }
  DGifCloseFile(gif, &error);
}

// ---- benchmarks ----

void SetCounters(benchmark::State& state, const gfx::TBitmap& bitmap, std::size_t outputBytes) {
  // The per-iteration pixel count in millions is divided by the time of one iteration, giving
  // megapixels per second.
  state.counters["MPix/s"] = benchmark::Counter(static_cast<double>(bitmap.Width()) * bitmap.Height() * 1e-6,
                                                benchmark::Counter::kIsIterationInvariantRate);
  // The size recorded by the last iteration; the File benchmarks pass 0 because they do not read
  // back the file.
  state.counters["out_KiB"] = static_cast<double>(outputBytes) / 1024.0;
}

void BM_Save_Ours_Cold(benchmark::State& state, std::string name) {
  auto bitmap = benchsupport::CorpusCopy(name);
  std::size_t size = 0;
  for (auto _ : state) {
    // A fresh stream on every iteration, so its growth from empty is part of the cost.
    gfx::TMemoryStream stream;
    OurSave(*bitmap, stream);
    size = stream.Bytes().size();
  }
  SetCounters(state, *bitmap, size);
}

void BM_Save_Ours_Warm(benchmark::State& state, std::string name) {
  auto bitmap = benchsupport::CorpusCopy(name);
  gfx::TMemoryStream stream;
  for (auto _ : state) {
    // The same stream object is written again from its start on every iteration.
    stream.Rewind();
    OurSave(*bitmap, stream);
  }
  SetCounters(state, *bitmap, stream.Bytes().size());
}

// To a real file: ours through the file road of a capture (the buffered write path),
// giflib through its own file output.
void BM_Save_Ours_File(benchmark::State& state, std::string name) {
  auto bitmap = benchsupport::CorpusCopy(name);
  for (auto _ : state) {
    gfx::TFileStream file(FilePath, gfx::TFileMode::fmCreate);
    gfx::TBufferedWriteStream stream(file);
    output::SaveBitmapToStream(*bitmap, output::ofGIF, stream);
    // The buffered bytes are flushed before Close so the file is complete inside the timed loop.
    stream.Flush();
    file.Close();
  }
  SetCounters(state, *bitmap, 0);
}

void BM_Save_Giflib_File(benchmark::State& state, std::string name) {
  auto bitmap = benchsupport::CorpusCopy(name);
  for (auto _ : state) {
    // The indices are computed inside the loop, so giflib pays the reduction that
    // SaveBitmapToStream does internally.
    Bytes indices(std::size_t(bitmap->Width()) * bitmap->Height());
    CubeIndices(*bitmap, indices.data());
    int error = 0;
    GiflibWrite(EGifOpenFileName(FilePath, false, &error), indices.data(), bitmap->Width(), bitmap->Height());
  }
  SetCounters(state, *bitmap, 0);
}

void BM_Save_Giflib_Cold(benchmark::State& state, std::string name) {
  auto bitmap = benchsupport::CorpusCopy(name);
  std::size_t size = 0;
  for (auto _ : state) {
    Bytes indices(std::size_t(bitmap->Width()) * bitmap->Height());
    CubeIndices(*bitmap, indices.data());
    Bytes out;
    GiflibEncode(indices.data(), bitmap->Width(), bitmap->Height(), out);
    size = out.size();
  }
  SetCounters(state, *bitmap, size);
}

void BM_Save_Giflib_Warm(benchmark::State& state, std::string name) {
  auto bitmap = benchsupport::CorpusCopy(name);
  // The index buffer is made only once, but CubeIndices still runs on each iteration, so the
  // reduction stays timed.
  Bytes indices(std::size_t(bitmap->Width()) * bitmap->Height());
  Bytes out;
  for (auto _ : state) {
    CubeIndices(*bitmap, indices.data());
    // clear keeps the vector's capacity, so later iterations append into memory that is already
    // allocated.
    out.clear();
    GiflibEncode(indices.data(), bitmap->Width(), bitmap->Height(), out);
  }
  SetCounters(state, *bitmap, out.size());
}

void BM_LZW_Ours_Cold(benchmark::State& state, std::string name) {
  auto bitmap = benchsupport::CorpusCopy(name);
  // For the LZW pairs the indices are computed once outside the loop; only the encoding is timed.
  Bytes indices(std::size_t(bitmap->Width()) * bitmap->Height());
  CubeIndices(*bitmap, indices.data());
  std::size_t size = 0;
  for (auto _ : state) {
    gfx::TMemoryStream stream;
    OurLZW(indices.data(), bitmap->Width(), bitmap->Height(), stream);
    size = stream.Bytes().size();
  }
  SetCounters(state, *bitmap, size);
}

void BM_LZW_Ours_Warm(benchmark::State& state, std::string name) {
  auto bitmap = benchsupport::CorpusCopy(name);
  Bytes indices(std::size_t(bitmap->Width()) * bitmap->Height());
  CubeIndices(*bitmap, indices.data());
  gfx::TMemoryStream stream;
  for (auto _ : state) {
    stream.Rewind();
    OurLZW(indices.data(), bitmap->Width(), bitmap->Height(), stream);
  }
  SetCounters(state, *bitmap, stream.Bytes().size());
}

void BM_LZW_Giflib_Cold(benchmark::State& state, std::string name) {
  auto bitmap = benchsupport::CorpusCopy(name);
  Bytes indices(std::size_t(bitmap->Width()) * bitmap->Height());
  CubeIndices(*bitmap, indices.data());
  std::size_t size = 0;
  for (auto _ : state) {
    Bytes out;
    GiflibEncode(indices.data(), bitmap->Width(), bitmap->Height(), out);
    size = out.size();
  }
  SetCounters(state, *bitmap, size);
}

void BM_LZW_Giflib_Warm(benchmark::State& state, std::string name) {
  auto bitmap = benchsupport::CorpusCopy(name);
  Bytes indices(std::size_t(bitmap->Width()) * bitmap->Height());
  CubeIndices(*bitmap, indices.data());
  Bytes out;
  for (auto _ : state) {
    out.clear();
    GiflibEncode(indices.data(), bitmap->Width(), bitmap->Height(), out);
  }
  SetCounters(state, *bitmap, out.size());
}

void Register() {
  for (const std::string& name : benchsupport::CorpusPictures()) {
    CheckOutput(name);
    // Registers one benchmark per label and picture, named label/picture.
    auto add = [&](const std::string& label, void (*fn)(benchmark::State&, std::string)) {
      // The least time of the repetitions is the steadiest figure on a shared machine.
      benchmark::RegisterBenchmark((label + "/" + name).c_str(), fn, name)
          ->Unit(benchmark::kMillisecond)
          ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
    };
    add("GIF_Save/Ours_Cold", BM_Save_Ours_Cold);
    add("GIF_Save/Giflib_Cold", BM_Save_Giflib_Cold);
    add("GIF_Save/Ours_Warm", BM_Save_Ours_Warm);
    add("GIF_Save/Giflib_Warm", BM_Save_Giflib_Warm);
    add("GIF_Save/Ours_File", BM_Save_Ours_File);
    add("GIF_Save/Giflib_File", BM_Save_Giflib_File);
    add("GIF_LZW/Ours_Cold", BM_LZW_Ours_Cold);
    add("GIF_LZW/Giflib_Cold", BM_LZW_Giflib_Cold);
    add("GIF_LZW/Ours_Warm", BM_LZW_Ours_Warm);
    add("GIF_LZW/Giflib_Warm", BM_LZW_Giflib_Warm);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Registration comes first because Initialize and RunSpecifiedBenchmarks only see benchmarks
  // that already exist; every CheckOutput therefore runs even when a filter selects fewer
  // benchmarks.
  Register();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Removes the file the File benchmarks left behind.
  std::remove(FilePath);
  return 0;
}
