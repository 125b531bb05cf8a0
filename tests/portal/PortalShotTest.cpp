// vantora-shot on the portal road, against the real portal frontend with our fake backend,
// watched from outside by dbus-monitor on the session's bus: the program captures through
// Screenshot and, having no hotkey to bind, sends nothing to GlobalShortcuts.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "output/SaveBitmap.h"
#include "tests/support/Decoders.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"
#include "tests/support/portal/PortalSession.h"

namespace {

TEST(PortalShot, AForcedPortalCaptureSavesThePortalsPictureAndSendsNothingToGlobalShortcuts) {
  testsupport::TempDir dir;
  const std::string picture = dir.File("desktop.png");
  output::SaveBitmap(*testsupport::NewPatternBitmap(64, 48, gfx::pf24bit, 3), picture);
  const portaltest::PortalSession session(picture, {});  // the portal offers GlobalShortcuts

  const std::string log = dir.File("monitor.log");
  testsupport::Process monitor({"dbus-monitor", "--address", session.Address(), "--monitor"}, {}, log);
  const auto seen = [&] {
    std::ifstream in(log);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // The bus takes the monitor's name away once it watches.
  ASSERT_TRUE(testsupport::WaitFor([&] { return seen().find("NameLost") != std::string::npos; }));

  const std::string saved = dir.File("shot.png");
  int status = -1;
  const std::string err = testsupport::Run("env -u DISPLAY -u WAYLAND_DISPLAY LANG=C DBUS_SESSION_BUS_ADDRESS='" +
                                               session.Address() + "' VANTORA_DESKTOP=portal '" SHOT_EXE
                                               "' --area desktop -o '" + saved + "' 2>&1",
                                           &status);
  ASSERT_EQ(status, 0) << err;
  EXPECT_EQ(testsupport::DecodePNG(testsupport::ReadFile(saved)).pixels,
            testsupport::DecodePNG(testsupport::ReadFile(picture)).pixels);

  // The monitor saw the program's screenshot, and nothing of GlobalShortcuts.
  ASSERT_TRUE(testsupport::WaitFor([&] { return seen().find("org.freedesktop.portal.Screenshot") != std::string::npos; }))
      << seen();
  EXPECT_EQ(seen().find("GlobalShortcuts"), std::string::npos) << seen();
}

}  // namespace
