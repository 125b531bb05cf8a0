// The whole desktop is the virtual screen: every monitor, at its (possibly negative)
// origin; one monitor gives the primary monitor's rectangle, as before.
#include <gtest/gtest.h>

#include <map>

#include "platform/win32/VirtualScreen.h"

namespace {

// One desktop layout: the system metrics it reports, keyed by their SM_ index, and the rectangle
// expected from them.
struct Case {
  const char* layout;
  std::map<int, int> metrics;
  // Right and bottom are the origin plus the extent: for the left-and-higher layout, -1280 + 3200
  // = 1920 and -200 + 1280 = 1080.
  RECT expected;
};

TEST(VirtualScreen, SpansEveryMonitorFromItsOrigin) {
  const Case cases[] = {
      {"one monitor",
       {{SM_XVIRTUALSCREEN, 0}, {SM_YVIRTUALSCREEN, 0}, {SM_CXVIRTUALSCREEN, 1920}, {SM_CYVIRTUALSCREEN, 1080},
        {SM_CXSCREEN, 1920}, {SM_CYSCREEN, 1080}},
       {0, 0, 1920, 1080}},
      {"a second monitor right of the primary",
       {{SM_XVIRTUALSCREEN, 0}, {SM_YVIRTUALSCREEN, 0}, {SM_CXVIRTUALSCREEN, 3200}, {SM_CYVIRTUALSCREEN, 1080},
        {SM_CXSCREEN, 1920}, {SM_CYSCREEN, 1080}},
       {0, 0, 3200, 1080}},
      {"a second monitor left of the primary and higher",
       {{SM_XVIRTUALSCREEN, -1280}, {SM_YVIRTUALSCREEN, -200}, {SM_CXVIRTUALSCREEN, 3200},
        {SM_CYVIRTUALSCREEN, 1280}, {SM_CXSCREEN, 1920}, {SM_CYSCREEN, 1080}},
       {-1280, -200, 1920, 1080}},
      {"a system without virtual-screen metrics",
       {{SM_CXSCREEN, 1024}, {SM_CYSCREEN, 768}},
       {0, 0, 1024, 768}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    // The metrics come from each layout's map, not the running system; an index missing from the
    // map reads as 0, so the last layout expects the primary screen's 1024 by 768.
    const RECT r = win32::VirtualScreenRect([&](int index) {
      const auto found = c.metrics.find(index);
      return found == c.metrics.end() ? 0 : found->second;
    });
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.right, c.expected.right);
    EXPECT_EQ(r.bottom, c.expected.bottom);
  }
}

}  // namespace
