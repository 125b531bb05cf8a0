// The write path of every format: where the encoders stop when the output fails, how many
// writes reach a file, and the replace road that leaves OUT untouched on failure.
#include <gtest/gtest.h>

#include <filesystem>

#include "gfx/BufferedWriteStream.h"
#include "gfx/Errors.h"
#include "output/ReplaceFile.h"
#include "output/SaveBitmap.h"
#include "tests/support/Decoders.h"
#include "tests/support/FaultStream.h"
#include "tests/support/Platform.h"
#include "tests/support/TempDir.h"

using namespace gfx;
using output::OutputFormat;

namespace {

// A picture like a screen: smooth gradients, and a band of noise where text would be.
std::unique_ptr<TBitmap> ScreenLikePicture(int width, int height) {
  // The noise band covers the first height/8 rows, 135 of 1080 for full HD. Below it each channel
  // is (x/8 + y/8 + 40*c) & 0xF0, so values change only every 8 pixels and in steps of 16, and the
  // rows compress well like flat screen areas.
  auto noise = testsupport::NewPatternBitmap(width, height / 8, pf24bit, 5);
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(pf24bit);
  b->SetSize(width, height);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = b->ScanLine(y);
    const std::uint8_t* band = y < noise->Height() ? noise->ScanLine(y) : nullptr;
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c)
        row[3 * x + c] = band ? band[3 * x + c] : static_cast<std::uint8_t>((x / 8 + y / 8 + 40 * c) & 0xF0);
  }
  return b;
}

}  // namespace

// Each format is first encoded into an unlimited FaultStream to learn the sizes of its writes.
// Then, for each cut point derived from them, it is encoded again into a stream that refuses bytes
// past the cut with ENOSPC. The thrown error must carry that first errno, no write may follow it,
// and exactly `cut` bytes must have been accepted.
TEST(WritePath, EveryEncoderStopsAtTheFirstRefusedWrite) {
  // Noise compresses badly: PNG fills more than one 64 KiB block, GIF many sub-blocks.
  auto picture = testsupport::NewPatternBitmap(200, 150, pf24bit, 9);
  for (const output::TFormatRow& row : output::OutputFormats) {
    const OutputFormat format = row.format;
    SCOPED_TRACE(output::FormatExtension(format));
    testsupport::FaultStream whole;
    output::SaveBitmapToStream(*picture, format, whole);
    for (std::size_t cut : testsupport::CutPoints(whole.WriteSizes())) {
      SCOPED_TRACE(cut);
      testsupport::FaultStream disk(cut, ENOSPC);
      try {
        output::SaveBitmapToStream(*picture, format, disk);
        ADD_FAILURE() << "no error";
      } catch (const EWriteError& e) {
        EXPECT_EQ(e.ErrorNumber(), ENOSPC) << "a later error replaced the first";
      }
      EXPECT_EQ(disk.WritesAfterFailure(), 0u) << "written after the failure";
      EXPECT_EQ(disk.Size(), static_cast<std::int64_t>(cut));
    }
  }
}

// Writes go through TBufferedWriteStream into a FaultStream so that the sizes of the writes that
// reach the file can be counted. For 1920x1080, at most 48 such writes are allowed per format.
TEST(WritePath, AFullHdPictureReachesTheFileInAFewDozenWrites) {
  auto picture = ScreenLikePicture(1920, 1080);
  for (const output::TFormatRow& row : output::OutputFormats) {
    const OutputFormat format = row.format;
    SCOPED_TRACE(output::FormatExtension(format));
    testsupport::FaultStream file;
    TBufferedWriteStream stream(file);
    output::SaveBitmapToStream(*picture, format, stream);
    // The explicit Flush is needed before counting, because bytes still held in the buffer have
    // not reached the underlying stream yet.
    stream.Flush();
    const std::vector<std::size_t>& writes = file.WriteSizes();
    EXPECT_LE(writes.size(), 48u) << file.Size() << " bytes";
    // Blocks of at least half the buffer: no small write on the way, only at the end.
    for (std::size_t i = 0; i + 1 < writes.size(); ++i)
      EXPECT_GE(writes[i], TBufferedWriteStream::DirectBlockSize) << "write " << i;
  }
}

// Each format is encoded once to measure its full size. Then three cut points (nothing, half, all
// but one byte) are tried, each with and without an existing OUT. Every case gets a fresh
// temporary folder, so leftover files are counted per case.
TEST(ReplaceFile, AFailedSaveLeavesOutAsItWasAndNoTemporaryFile) {
  auto picture = testsupport::NewPatternBitmap(120, 90, pf24bit, 3);
  const std::vector<std::uint8_t> oldContent = {'o', 'l', 'd'};
  for (const output::TFormatRow& row : output::OutputFormats) {
    const OutputFormat format = row.format;
    testsupport::FaultStream whole;
    output::SaveBitmapToStream(*picture, format, whole);
    const auto size = static_cast<std::size_t>(whole.Size());
    for (std::size_t cut : {std::size_t{0}, size / 2, size - 1}) {
      for (bool existed : {false, true}) {
        SCOPED_TRACE(std::string(output::FormatExtension(format)) + " cut " + std::to_string(cut) +
                     (existed ? " over an old file" : ""));
        testsupport::TempDir dir;
        const std::string out = dir.File("out" + std::string(output::FormatExtension(format)));
        if (existed) testsupport::WriteFile(out, oldContent);
        try {
          // The disk fills after `cut` bytes: what the encoder got out reaches the file, then the error.
          output::ReplaceFile(out, [&](TStream& file) {
            // The callback copies whatever the failing encoder got out into the replacement file
            // before rethrowing. ReplaceFile therefore sees a partly written file and a failure
            // together, and must drop its temporary file and keep OUT.
            testsupport::FaultStream disk(cut, ENOSPC);
            try {
              output::SaveBitmapToStream(*picture, format, disk);
            } catch (...) {
              file.WriteBuffer(disk.Bytes());
              throw;
            }
          });
          ADD_FAILURE() << "no error";
        } catch (const EWriteError& e) {
          EXPECT_EQ(e.ErrorNumber(), ENOSPC);
        }
        if (existed) {
          EXPECT_EQ(testsupport::ReadFile(out), oldContent);
        } else {
          EXPECT_FALSE(std::filesystem::exists(out)) << "OUT appeared";
        }
        // With an old OUT the folder must hold exactly that one file; without one it must be
        // empty.
        EXPECT_EQ(testsupport::FileNames(dir.Path()).size(), existed ? 1u : 0u) << "a temporary file was left";
      }
    }
  }
}

// A successful replace leaves only out.bin in the folder, so no temporary name survives success
// either.
TEST(ReplaceFile, AWholeFileReplacesOutAndALinkThereIsNotFollowed) {
  testsupport::TempDir dir;
  const std::string out = dir.File("out.bin");
  testsupport::WriteFile(out, std::vector<std::uint8_t>{'o', 'l', 'd'});
  output::ReplaceFile(out, [](TStream& s) { s.WriteBuffer("new", 3); });
  EXPECT_EQ(testsupport::ReadFile(out), (std::vector<std::uint8_t>{'n', 'e', 'w'}));
  EXPECT_EQ(testsupport::FileNames(dir.Path()), (std::vector<std::string>{"out.bin"}));

  // The link part runs only on POSIX. There, a link at OUT must become a regular file holding the
  // new bytes, while the link's target keeps its single byte.
  if (testsupport::OnWindows) GTEST_SKIP() << "links at OUT are made by the POSIX run";
  const std::string target = dir.File("target.bin");
  testsupport::WriteFile(target, std::vector<std::uint8_t>{'t'});
  std::filesystem::remove(out);
  std::filesystem::create_symlink(target, out);
  output::ReplaceFile(out, [](TStream& s) { s.WriteBuffer("new", 3); });
  EXPECT_FALSE(std::filesystem::is_symlink(out)) << "OUT is still a link";
  EXPECT_EQ(testsupport::ReadFile(out), (std::vector<std::uint8_t>{'n', 'e', 'w'}));
  EXPECT_EQ(testsupport::ReadFile(target), (std::vector<std::uint8_t>{'t'})) << "the link's target was written";
  EXPECT_EQ(testsupport::FileNames(dir.Path()), (std::vector<std::string>{"out.bin", "target.bin"}));
}
