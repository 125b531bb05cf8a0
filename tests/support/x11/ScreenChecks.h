#pragma once
// Checks of capture files against the screen: xwd's picture of the root read back, files
// decoded by libraries nobody here wrote, and a pixel comparison with a tolerance.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "output/OutputFormat.h"
#include "tests/support/Decoders.h"

namespace xtest {

using testsupport::RGBImage;

struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
};

// Reads the screen until it has stopped changing: the same picture in every read over at
// least `quiet`. What a window manager or a toolkit draws for an activation comes after
// the activation itself, some of it much later (Qt deactivates a window, and takes its
// focus frame away, 400 ms after the window loses the focus), so one read right after an
// activation can show the screen half way. Throws when the screen does not settle.
RGBImage SettledScreen(const std::function<RGBImage()>& read, std::chrono::milliseconds quiet = std::chrono::seconds(1));

// A binary PPM (netpbm's output, e.g. xwd's picture of the root through xwdtopnm) as RGB.
RGBImage ReadPPM(const std::string& data);

// Waits until the file exists and decodes completely; its pixels as RGB (a GIF through
// its colour map).
std::optional<RGBImage> WaitDecoded(const std::string& path, output::OutputFormat format);

// How a decoded capture differs from the same rectangle of a picture of the screen.
struct Difference {
  int wrongPixels = 0;
  double meanError = 0;
  std::string firstWrong;
};
Difference Compare(const RGBImage& file, const RGBImage& screen, Rect at, int tolerance);

}  // namespace xtest
