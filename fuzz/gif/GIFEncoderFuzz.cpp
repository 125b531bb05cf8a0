// Pictures of arbitrary pixels, pixel format and encoder settings go through the GIF import
// and writer; giflib must read the file back to exactly the frame's indices.
#include <gif_lib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "gfx/Bitmap.h"
#include "gfx/Bytes.h"
#include "gfx/Errors.h"
#include "gfx/Stream.h"
#include "gif/GIFImage.h"

namespace {

// Read cursor over the written GIF file, passed to giflib through UserData; ReadSource only moves
// position forward by at most what remains, so it never passes size.
struct Source {
  const std::uint8_t* data;
  std::size_t size, position;
};

// giflib's input callback: copies up to count bytes from the cursor, fewer near the end of the
// file, and returns how many it copied, which is 0 once the file is used up.
int ReadSource(GifFileType* gif, GifByteType* buffer, int count) {
  auto* source = static_cast<Source*>(gif->UserData);
  const std::size_t n = std::min<std::size_t>(count, source->size - source->position);
  std::memcpy(buffer, source->data + source->position, n);
  source->position += n;
  return static_cast<int>(n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  static constexpr gfx::TPixelFormat formats[] = {gfx::pf1bit, gfx::pf4bit, gfx::pf8bit, gfx::pf15bit,
                                                   gfx::pf16bit, gfx::pf24bit, gfx::pf32bit};
  // Sizes stay small, width 1 to 97 and height 1 to 61; for example data[0] = 200 gives 1 + 200 %
  // 97 = 7.
  const int width = 1 + data[0] % 97, height = 1 + data[1] % 61;
  const gfx::TPixelFormat format = formats[data[2] % 7];
  const auto method = static_cast<colorreduce::TReductionMethod>(data[3] % 9);  // rdNone .. rdQuantizeSystem
  const auto dither = static_cast<colorreduce::TDitherKind>(data[4] % 7);
  // Bit 7 of data[4] picks RLE, while the same byte modulo 7 picks the dither kind, so the two
  // settings are drawn from one byte.
  const bool runEncoder = (data[4] & 0x80) != 0;
  data += 5;
  size -= 5;

  gfx::TBitmap bitmap;
  bitmap.SetPixelFormat(format);
  bitmap.SetSize(width, height);
  const std::size_t rowBytes = static_cast<std::size_t>(gfx::RowStride(width, gfx::BitsPerPixel(format), 8));
  // Rows are filled from the top for as long as input lasts; any rows left over keep the zeroed
  // pixels that SetSize allocated.
  for (int y = 0; y < height && size > 0; ++y) {
    const std::size_t n = std::min(rowBytes, size);
    std::memcpy(bitmap.ScanLine(y), data, n);
    data += n;
    size -= n;
  }

  gif::TGIFImage image;
  image.ReductionMethod = method;
  image.DitherKind = dither;
  image.Encoding = runEncoder ? gif::enRLE : gif::enLZW;
  gfx::TMemoryStream file;
  try {
    image.Assign(&bitmap);
    image.SaveToStream(file);
  } catch (const gfx::Exception&) {
    return 0;  // e.g. more than 256 colours without reduction, or indices beyond a small table
  }

  // Only the first frame is compared, and the check below also requires the file to hold exactly
  // one image.
  gif::TGIFSubImage& frame = *image.Frames().SubImages(0);
  Source source{file.Memory(), file.Bytes().size(), 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&source, ReadSource, &error);
  // Any failure to read the file back, a count other than one image, or a raster that differs from
  // the frame's indices ends in abort, which the fuzzer records as a crash.
  if (gif == nullptr || DGifSlurp(gif) != GIF_OK || gif->ImageCount != 1 ||
      std::memcmp(gif->SavedImages[0].RasterBits, frame.PixelData(), frame.PixelDataSize()) != 0)
    std::abort();
  DGifCloseFile(gif, &error);
  return 0;
}
