/*
 * Turns screen captures and capture files into RGBImage values and compares them. ReadPPM reads
 * the screen as netpbm gives it. SettledScreen repeats a given read until the picture holds still.
 * WaitDecoded polls a file until it decodes completely. Compare then measures a decoded file
 * against a rectangle of the settled screen.
 */
#include "tests/support/x11/ScreenChecks.h"
#include "tests/support/WaitFor.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <thread>


namespace xtest {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

RGBImage ReadPPM(const std::string& data) {
  std::istringstream in(data);
  std::string magic;
  int width = 0, height = 0, maxval = 0;
  in >> magic >> width >> height >> maxval;
  // This drops the single whitespace byte after maxval, so the first pixel byte is not lost.
  in.get();
  if (magic != "P6" || width <= 0 || height <= 0 || maxval <= 0) throw std::runtime_error("not a PPM");
  RGBImage image;
  image.width = width, image.height = height;
  image.pixels.resize(std::size_t(width) * height * 3);
  // A maxval above 255 means two big-endian bytes per sample.
  const int bytes = maxval > 255 ? 2 : 1;
  for (auto& v : image.pixels) {
    int value = in.get();
    if (bytes == 2) value = value * 256 + in.get();
    // This rescales to 0..255, rounding to the nearest value. For maxval 15, a value of 7 gives
    // (1785 + 7) / 15 = 119, and 15 gives 255.
    v = static_cast<std::uint8_t>((value * 255 + maxval / 2) / maxval);
  }
  // When the data runs out, the stream fails and this throws, instead of returning a picture
  // padded with garbage.
  if (!in) throw std::runtime_error("short PPM");
  return image;
}

// Each change restarts the quiet period from the time of the read that saw it. Only a picture
// unchanged over `quiet` is returned.
RGBImage SettledScreen(const std::function<RGBImage()>& read, std::chrono::milliseconds quiet) {
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  auto since = std::chrono::steady_clock::now();  // when the picture in hand was first read
  RGBImage settled = read();
  while (std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(100ms);
    const auto now = std::chrono::steady_clock::now();
    RGBImage next = read();
    if (next.width != settled.width || next.height != settled.height || next.pixels != settled.pixels) {
      settled = std::move(next);
      since = now;
    } else if (now - since >= quiet) {
      return settled;
    }
  }
  throw std::runtime_error("the screen did not settle within a minute");
}

std::optional<RGBImage> WaitDecoded(const std::string& path, output::OutputFormat format) {
  std::optional<RGBImage> image;
  testsupport::WaitFor(
      [&] {
        if (!fs::exists(path)) return false;
        // A decoder that throws is taken as reading a partial file, and the file is polled again.
        try {
          switch (format) {
            case output::ofBMP: image = testsupport::DecodeBMPWithSystemTool(path); break;
            case output::ofPNG: image = testsupport::DecodePNG(testsupport::ReadFile(path)); break;
            case output::ofJPEG: image = testsupport::DecodeJPEG(testsupport::ReadFile(path)); break;
            case output::ofGIF: {
              const auto gif = testsupport::DecodeGIF(testsupport::ReadFile(path));
              RGBImage rgb;
              rgb.width = gif.width, rgb.height = gif.height;
              for (std::uint8_t index : gif.indices)
                for (int c = 0; c < 3; ++c) rgb.pixels.push_back(gif.colorMap.at(std::size_t(index) * 3 + c));
              image = rgb;
              break;
            }
          }
          return true;
        } catch (const std::exception&) {
          return false;  // still being written
        }
      },
      30s, 200ms);
  // This stays empty unless a decode succeeded before WaitFor stopped.
  return image;
}

Difference Compare(const RGBImage& file, const RGBImage& screen, Rect at, int tolerance) {
  Difference d;
  long long total = 0;
  for (int y = 0; y < file.height; ++y) {
    for (int x = 0; x < file.width; ++x) {
      const std::uint8_t* got = file.At(x, y);
      // The file's (x, y) is compared with the screen at the rectangle's offset. Only the
      // rectangle's left and top are used here, and the file's own size sets the area.
      const std::uint8_t* want = screen.At(at.left + x, at.top + y);
      bool wrong = false;
      for (int c = 0; c < 3; ++c) {
        const int e = std::abs(int(got[c]) - int(want[c]));
        total += e;
        wrong = wrong || e > tolerance;
      }
      // Only the first wrong pixel in row order is described; the later ones are only counted.
      if (wrong && d.wrongPixels++ == 0) {
        std::ostringstream s;
        s << "at " << x << "," << y << " got " << int(got[0]) << "," << int(got[1]) << "," << int(got[2])
          << " want " << int(want[0]) << "," << int(want[1]) << "," << int(want[2]);
        d.firstWrong = s.str();
      }
    }
  }
  // This is the mean over every channel of every pixel. For a 2x1 file with a total error of 12,
  // it is 12 / 6 = 2.
  d.meanError = file.width > 0 && file.height > 0 ? double(total) / (3.0 * file.width * file.height) : 0;
  return d;
}

}  // namespace xtest
