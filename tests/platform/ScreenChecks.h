#pragma once
// Checks of capture files against the screen: xwd's picture of the root read back, files
// decoded by libraries nobody here wrote, and a pixel comparison with a tolerance.
#include <optional>
#include <string>

#include "tests/support/Decoders.h"

namespace xtest {

using testsupport::RGBImage;

struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
};

// A binary PPM (netpbm's output, e.g. xwd's picture of the root through xwdtopnm) as RGB.
RGBImage ReadPPM(const std::string& data);

enum class Format { BMP, PNG, GIF, JPEG };

// Waits until the file exists and decodes completely; its pixels as RGB (a GIF through
// its colour map).
std::optional<RGBImage> WaitDecoded(const std::string& path, Format format);

// How a decoded capture differs from the same rectangle of a picture of the screen.
struct Difference {
  int wrongPixels = 0;
  double meanError = 0;
  std::string firstWrong;
};
Difference Compare(const RGBImage& file, const RGBImage& screen, Rect at, int tolerance);

}  // namespace xtest
