// The rectangle a window capture takes, from what the system reports: the window
// rectangle, the compositor's visible frame, and the work area of a maximised window's
// monitor.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/win32/VisibleFrame.h"

namespace {

struct Case {
  std::string name;
  RECT windowRect;
  std::optional<RECT> visibleFrame;
  std::optional<RECT> maximisedInWorkArea;
  RECT expected;
};

TEST(CaptureFrame, EachSystemsReportGivesTheVisibleWindow) {
  // A 1920x1080 monitor with the taskbar at the bottom (work area 1920x1040), a second one
  // to its right.
  const RECT work{0, 0, 1920, 1040};
  const Case cases[] = {
      {"normal, with the compositor's frame inside its resize borders", {93, 42, 707, 565}, RECT{100, 42, 700, 558},
       std::nullopt, {100, 42, 700, 558}},
      {"no compositor", {93, 42, 707, 565}, std::nullopt, std::nullopt, {93, 42, 707, 565}},
      {"a frame outside the window rectangle is not taken", {93, 42, 707, 565}, RECT{0, 0, 800, 600}, std::nullopt,
       {93, 42, 707, 565}},
      {"maximised on Windows 10: the frame is the work area", {-8, -8, 1928, 1048}, work, work, {0, 0, 1920, 1040}},
      {"maximised on Windows 7: the frame reaches past the monitor", {-8, -8, 1928, 1048}, RECT{-8, -8, 1928, 1048},
       work, {0, 0, 1920, 1040}},
      {"maximised on the second monitor", {1912, -8, 3848, 1088}, std::nullopt, RECT{1920, 0, 3840, 1080},
       {1920, 0, 3840, 1080}},
      {"a normal window spanning two monitors keeps its whole frame", {1500, 100, 2500, 700}, RECT{1507, 100, 2493, 693},
       std::nullopt, {1507, 100, 2493, 693}},
  };
  for (const Case& c : cases) {
    const RECT got = win32::CaptureFrameOf(c.windowRect, c.visibleFrame, c.maximisedInWorkArea);
    EXPECT_EQ(got.left, c.expected.left) << c.name;
    EXPECT_EQ(got.top, c.expected.top) << c.name;
    EXPECT_EQ(got.right, c.expected.right) << c.name;
    EXPECT_EQ(got.bottom, c.expected.bottom) << c.name;
  }
}

}  // namespace
