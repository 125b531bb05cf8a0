#include "tests/kwin/KWinPictures.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/kwin/RawImage.h"
#include "tests/wayland/TestWindowPicture.h"

namespace kwintest {

using testsupport::RGBImage;
using namespace std::chrono_literals;

RGBImage KWinPicture(const kwin::TScreenShot2& screenShot, const gfx::TRect& rect) {
  const kwin::TRawImage image = screenShot.CaptureArea(rect);
  return testsupport::ToRGB(*kwin::ToBitmap(image, {0, 0, rect.Width(), rect.Height()}));
}

RGBImage SettledFramePicture(const kwin::TScreenShot2& screenShot, int* translucent) {
  kwin::TWindowCapture window = screenShot.CaptureActiveWindow(true);
  const kwin::TWindowInfo info = screenShot.WindowInfo(window.windowId);
  // KWin animates a new window's arrival and its frame's activation: wait until two
  // pictures of the frame, a moment apart, are the same.
  RGBImage frame = KWinPicture(screenShot, info.frame);
  for (int tries = 0; tries < 20; ++tries) {
    std::this_thread::sleep_for(250ms);
    RGBImage again = KWinPicture(screenShot, info.frame);
    const bool settled = again.pixels == frame.pixels;
    frame = std::move(again);
    if (settled) break;
  }
  window = screenShot.CaptureActiveWindow(true);  // the frame as it is now, settled
  const auto inCapture = kwin::FindFrame(window.image, info.frame.Width(), info.frame.Height());
  if (!inCapture || window.image.format != kwin::RawARGB32) return {};
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const std::uint8_t* p = window.image.pixels.data() + (inCapture->Top + y) * window.image.stride +
                              (inCapture->Left + x) * 4;  // blue, green, red, alpha
      if (p[3] == 0xFF) continue;
      if (translucent != nullptr) ++*translucent;
      std::uint8_t* e = frame.pixels.data() + (static_cast<std::size_t>(y) * frame.width + x) * 3;
      for (int c = 0; c < 3; ++c) e[c] = static_cast<std::uint8_t>((p[2 - c] * p[3] + 127) / 255);
    }
  }
  return frame;
}

RGBImage TestWindowPicture() { return testwindow::Picture(testwindow::DefaultWidth, testwindow::DefaultHeight); }

std::string FirstDifference(const RGBImage& actual, const RGBImage& expected) {
  if (actual.width != expected.width || actual.height != expected.height) {
    return "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) + ", expected " +
           std::to_string(expected.width) + "x" + std::to_string(expected.height);
  }
  for (int y = 0; y < actual.height; ++y) {
    for (int x = 0; x < actual.width; ++x) {
      const std::uint8_t* a = actual.At(x, y);
      const std::uint8_t* e = expected.At(x, y);
      if (a[0] != e[0] || a[1] != e[1] || a[2] != e[2]) {
        char text[96];
        std::snprintf(text, sizeof text, "(%d, %d): %02x%02x%02x, expected %02x%02x%02x", x, y, a[0], a[1], a[2], e[0],
                      e[1], e[2]);
        return text;
      }
    }
  }
  return "";
}

RGBImage DecodeFile(const std::string& path) {
  if (path.ends_with(".png")) return testsupport::DecodePNG(testsupport::ReadFile(path));
  return testsupport::DecodeBMPWithSystemTool(path);
}

}  // namespace kwintest
