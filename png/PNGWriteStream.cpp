/*
 * Writes a bitmap as a PNG file. WriteImage decides the format and palette, WriteHeaderChunks
 * writes the signature, IHDR and the ancillary chunks, WriteImageData writes the IDAT chunks, and
 * IEND closes the file. Each row is converted, shown to the row hook when it applies, filtered and
 * fed to the deflater, whose full buffers become IDAT chunks. format_, palette_ and acceptedMask_
 * are set in WriteImage before the other writers read them.
 */
#include "png/PNGWriteStream.h"

#include <algorithm>
#include <exception>
#include <span>
#include <utility>

#include <zlib.h>

#include "gfx/Bytes.h"
#include "gfx/Errors.h"
#include "png/Filters.h"
#include "png/PNGDeflater.h"
#include "png/PNGErrors.h"
#include "png/RowConvert.h"

namespace png {

namespace {
constexpr std::uint8_t Signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
constexpr std::string_view SoftwareText = "KORPNG ver 3.4";
}  // namespace

void TPNGWriteStream::SetIDATSize(std::int32_t value) {
  // The value is the deflater's buffer size, so every IDAT of an image except the last has this
  // length.
  if (value < MinIDATSize || value > MaxIDATSize) throw EPNGImageError(Msg::IDATSizeRange);
  idatSize_ = value;
}

void TPNGWriteStream::WriteChunk(const char* type, const std::uint8_t* data, std::int32_t length) {
  const auto* typeBytes = reinterpret_cast<const Bytef*>(type);
  PutU32BE(static_cast<std::uint32_t>(length));
  PutBytes(typeBytes, 4);
  // The CRC covers the type and the data but not the length; a null or empty body gives a chunk
  // with no data.
  uLong crc = crc32(0L, typeBytes, 4);
  if (data != nullptr && length > 0) {
    PutBytes(data, static_cast<std::size_t>(length));
    crc = crc32(crc, data, static_cast<uInt>(length));
  }
  PutU32BE(static_cast<std::uint32_t>(crc));
}

void TPNGWriteStream::WriteChunkUnlessEmpty(const char* type, const std::vector<std::uint8_t>& body) {
  if (!body.empty()) WriteChunk(type, body.data(), static_cast<std::int32_t>(body.size()));
}

void TPNGWriteStream::WriteImage() {
  const auto* bitmap = dynamic_cast<const gfx::TBitmap*>(Graphic());
  if (bitmap == nullptr) throw EPNGImageError(Msg::NotABitmap);

  // AlphaOut can only be set when a mask was accepted, so the row loop may read acceptedMask_
  // whenever AlphaOut holds.
  acceptedMask_ = AcceptsMask(*bitmap, AlphaSource) ? AlphaSource : nullptr;
  format_ = DecideFormat(bitmap->PixelFormat(), Grayscale, acceptedMask_ != nullptr);
  palette_.clear();
  for (const gfx::TRGBQuad& q : bitmap->ColorTable()) {
    if (palette_.size() == 256) break;
    palette_.push_back({q.Red, q.Green, q.Blue, 0});
  }
  // A palette image needs its PLTE chunk; without entries the file would be invalid.
  if (format_.ColourType == ctPalette && palette_.empty()) throw EPNGImageError(Msg::NoPalette);
  sourceRowBytes_ = gfx::RowStride(bitmap->Width(), format_.PNGBits);
  // The result is stored back into SignificantBits, so it remains after the write.
  SignificantBits = SignificantBitsValue(format_.SourceBits, SignificantBits, format_.AlphaOut);

  BeginProgress();
  BeginStage(10, 30);
  WriteHeaderChunks(*bitmap);
  StepProgress(10);
  WriteImageData(*bitmap);
  WriteChunk("IEND", nullptr, 0);
  EndProgress();
}

void TPNGWriteStream::WriteHeaderChunks(const gfx::TBitmap& bitmap) {
  PutBytes(Signature, sizeof Signature);

  std::uint8_t ihdr[13];
  gfx::PutU32BE(ihdr, static_cast<std::uint32_t>(bitmap.Width()));
  gfx::PutU32BE(ihdr + 4, static_cast<std::uint32_t>(bitmap.Height()));
  ihdr[8] = static_cast<std::uint8_t>(format_.BitDepth);
  ihdr[9] = format_.ColourType;
  ihdr[10] = 0;  // compression method
  ihdr[11] = 0;  // filter method
  ihdr[12] = Interlaced ? 1 : 0;
  WriteChunk("IHDR", ihdr, sizeof ihdr);

  std::optional<std::array<std::uint8_t, 7>> time;
  // The current time wins over ImageTime; an invalid time writes no tIME.
  if (UseCurrentTime)
    time = TimeBody(CurrentUTCTime());
  else if (ImageTime != nullptr)
    time = TimeBody(*ImageTime);
  if (time) WriteChunk("tIME", time->data(), 7);

  if (auto body = TextBody("Comment", Comment)) WriteChunkUnlessEmpty("tEXt", *body);
  if (auto body = TextBody("Software", SoftwareText)) WriteChunkUnlessEmpty("tEXt", *body);

  const std::uint8_t tpng[8] = {'K', 'O', 'R', '3', static_cast<std::uint8_t>(RowHookApplies() ? 1 : 0), 0, 0, 0};
  WriteChunk("tpNG", tpng, sizeof tpng);

  // gIFg goes out only when one of its four bytes is non-zero.
  if (GIFControl != nullptr && (*GIFControl)[0] | (*GIFControl)[1] | (*GIFControl)[2] | (*GIFControl)[3])
    WriteChunk("gIFg", GIFControl->data(), 4);

  // gAMA, cHRM and sBIT must precede PLTE, and bKGD and tRNS must follow it, which is why they
  // come in this order.
  if (auto gamma = GammaValue(Gamma)) {
    std::uint8_t body[4];
    gfx::PutU32BE(body, *gamma);
    WriteChunk("gAMA", body, sizeof body);
  }

  // cHRM is written only when the first two values are positive.
  if (Chromaticities != nullptr && (*Chromaticities)[0] > 0 && (*Chromaticities)[1] > 0) {
    std::uint8_t body[32];
    for (int i = 0; i < 8; ++i) gfx::PutU32BE(body + 4 * i, (*Chromaticities)[i]);
    WriteChunk("cHRM", body, sizeof body);
  }

  WriteChunkUnlessEmpty("sBIT", SignificantBitsBody(SignificantBits, format_));

  if (format_.ColourType == ctPalette) {
    std::vector<std::uint8_t> plte;
    plte.reserve(palette_.size() * 3);
    for (const gfx::TPaletteEntry& e : palette_) plte.insert(plte.end(), {e.Red, e.Green, e.Blue});
    WriteChunkUnlessEmpty("PLTE", plte);
  }

  WriteChunkUnlessEmpty("bKGD", BackgroundBody(BackgroundColor, format_, palette_));
  WriteChunkUnlessEmpty("tRNS", TransparencyBody(TransparentColor, format_, palette_));

  if (auto phys = PhysBody(PhysUnit, PhysX, PhysY)) WriteChunk("pHYs", phys->data(), 9);
}

// ---- Image data: rows converted, optionally shown to the row hook, filtered, deflated
// and cut into IDAT chunks.

namespace {

struct TPass {
  int StartColumn, ColumnStep, StartRow, RowStep;
};

constexpr TPass WholeImage[1] = {{0, 1, 0, 1}};
constexpr TPass Adam7[7] = {{0, 8, 0, 8}, {4, 8, 0, 8}, {0, 4, 4, 8}, {2, 4, 0, 4},
                            {0, 2, 2, 4}, {1, 2, 0, 2}, {0, 1, 1, 2}};

// Counts the columns or rows a pass covers: size 10 with start 4 and step 8 gives (10-4+7)/8 = 1,
// and size 3 gives 0.
int CountFrom(int start, int step, int size) { return size > start ? (size - start + step - 1) / step : 0; }

void PrefetchRow(const std::uint8_t* row, std::size_t bytes) {
  constexpr std::size_t CacheLine = 64;
  for (std::size_t i = 0; i < bytes; i += CacheLine) __builtin_prefetch(row + i);
}

}  // namespace

// Counts the rows of the seven Adam7 passes. Passes 1 and 2 take (h+7)/8 each, pass 4 takes
// (h+3)/4 and pass 6 takes (h+1)/2. Passes 3, 5 and 7 start at rows 4, 2 and 1 and count only when
// h reaches past them. Example: h = 10 gives 2+2+1+3+2+5+5 = 20.
int ProgressRowTotal(int h, bool interlaced) {
  if (!interlaced) return h;
  int total = 2 * ((h + 7) / 8) + (h + 3) / 4 + (h + 1) / 2;
  if (h >= 5) total += (h + 3) / 8;
  if (h >= 3) total += (h + 1) / 4;
  if (h >= 2) total += h / 2;
  return total;
}

void TPNGWriteStream::WriteImageData(const gfx::TBitmap& bitmap) {
  const int width = bitmap.Width();
  const int height = bitmap.Height();
  TPNGRowBlock rows(width, format_.PixelBits);
  // The gray table serves only gray output from indexed sources.
  if (format_.GrayOut && format_.SourceBits <= 8) grayTable_ = BuildGrayTable(palette_, format_.SourceBits);

  TPNGDeflater deflater([this](const std::uint8_t* data, std::size_t count) {
    WriteChunk("IDAT", data, static_cast<std::int32_t>(count));
  });
  deflater.Prepare(CompressionLevel, static_cast<std::size_t>(idatSize_));  // unprepared: the first row fails

  BeginStage(ProgressRowTotal(height, Interlaced), 0);

  const TRowConverter convert = ChooseRowConverter(bitmap.PixelFormat(), format_);
  const TRowConvertContext context{grayTable_.data(), static_cast<std::size_t>(sourceRowBytes_), Interlaced};
  const auto filterMode = static_cast<std::uint8_t>(FilterMode);
  const TFilterType fixedFilter = FixedFilterOf(filterMode);
  const std::size_t bpp = static_cast<std::size_t>((format_.PixelBits + 7) / 8);
  const bool hook = RowHookApplies();
  const auto sourceBytes = static_cast<std::size_t>(bitmap.Stride());
  // Without interlacing, a single pass covers every row and column.
  const std::span<const TPass> passes = Interlaced ? std::span<const TPass>(Adam7) : std::span<const TPass>(WholeImage);

  std::exception_ptr rowError;
  try {
    int rowsDone = 0;
    for (const TPass& pass : passes) {
      const TPassColumns columns{pass.StartColumn, pass.ColumnStep, CountFrom(pass.StartColumn, pass.ColumnStep, width)};
      if (columns.Count == 0 || CountFrom(pass.StartRow, pass.RowStep, height) == 0) continue;
      // The extra byte is the filter type, which sits in front of the samples.
      const std::size_t rowLength = static_cast<std::size_t>(gfx::RowStride(columns.Count, format_.PixelBits, 8)) + 1;
      const std::size_t sampleBytes = rowLength - 1;
      // The first row of each pass is filtered against a row of zeros.
      std::fill_n(rows.PreviousRow, sampleBytes, std::uint8_t{0});

      for (int y = pass.StartRow; y < height; y += pass.RowStep) {
        const std::uint8_t* mask = format_.AlphaOut ? acceptedMask_->ScanLine(y) : nullptr;
        convert(bitmap.ScanLine(y), mask, rows.CurrentRow, columns, context);
        // Stored rows run bottom-up, which the processor's own prefetching follows poorly:
        // ask for the next row while this one is being compressed.
        if (y + pass.RowStep < height) PrefetchRow(bitmap.ScanLine(y + pass.RowStep), sourceBytes);
        // The hook sees the converted row before filtering, so its changes are what gets
        // compressed; rowsDone numbers rows from 0 across all passes.
        if (hook) OnWriteRow(this, rows.CurrentRow, static_cast<int>(sampleBytes), rowsDone, RowKey);

        const std::uint8_t* filtered;
        if (filterMode == fmAdaptive) {
          TAdaptiveBuffers buffers{rows.BestRow, rows.TrialRow, rows.Histogram};
          ChooseAdaptiveFilter(rows.CurrentRow, rows.PreviousRow, sampleBytes, bpp, format_.PixelBits,
                               format_.PNGBits, buffers);
          // The adaptive chooser may swap its two buffers, so the block takes them back to stay in
          // step.
          rows.BestRow = buffers.Best;
          rows.TrialRow = buffers.Trial;
          filtered = rows.BestRow;
        } else if (fixedFilter == ftNone) {
          rows.CurrentRow[-1] = ftNone;  // the free byte in front of the row: no copy
          filtered = rows.CurrentRow - 1;
        } else {
          FilterRow(fixedFilter, rows.CurrentRow, rows.PreviousRow, sampleBytes, bpp, rows.BestRow);
          filtered = rows.BestRow;
        }
        deflater.CompressRow(filtered, rowLength);

        // The unfiltered current row becomes the previous row for the next one, since filters
        // predict from raw samples; filtering never altered its samples.
        std::swap(rows.CurrentRow, rows.PreviousRow);
        ++rowsDone;
        // Progress steps on rows 2, 6, 10 and so on, or on every row of an image less than 4 rows
        // high.
        if (rowsDone % 4 == 2 || height < 4) StepProgress(rowsDone);
      }
    }
  } catch (const gfx::EStreamError&) {
    throw;  // the output failed: nothing more is written, not even what the compressor holds
  } catch (...) {
    rowError = std::current_exception();
  }

  if (rowError) {
    // What the compressor holds is still written; the row's error is the one raised.
    try {
      deflater.Finish();
    } catch (...) {
    }
    std::rethrow_exception(rowError);
  }
  // On success, Finish writes the last IDAT from what the compressor still holds.
  deflater.Finish();
}

}  // namespace png
