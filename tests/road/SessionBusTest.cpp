// The window program on a KDE-like session, KWin's screenshot service and the portal with
// global shortcuts on one bus, wired as main wires it: KWin captures and the portal binds
// the hotkey, both on the program's one connection to the session bus.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "output/SaveBitmap.h"
#include "tests/support/kwin/FakeKWin.h"
#include "tests/support/portal/PortalSession.h"
#include "tests/support/Decoders.h"
#include "tests/support/TempDir.h"
#include "tests/support/qt/ProgramWindow.h"

namespace {

// The connections this process has on the bus, by the unique names the bus lists.
int ConnectionsOfThisProcess(const dbus::TBus& bus) {
  dbus::TMessage call = bus.NewMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                          "ListNames");
  const dbus::TMessage names = bus.Call(call.get(), std::chrono::seconds(5));
  int count = 0;
  dbus::Check(sd_bus_message_enter_container(names.get(), 'a', "s"), "ListNames");
  const char* name = nullptr;
  while (dbus::Check(sd_bus_message_read(names.get(), "s", &name), "ListNames") > 0) {
    if (name[0] != ':') continue;
    dbus::TMessage ask = bus.NewMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                           "GetConnectionUnixProcessID");
    dbus::Check(sd_bus_message_append(ask.get(), "s", name), "GetConnectionUnixProcessID");
    const dbus::TMessage pid = bus.Call(ask.get(), std::chrono::seconds(5));
    std::uint32_t value = 0;
    dbus::Check(sd_bus_message_read(pid.get(), "u", &value), "GetConnectionUnixProcessID");
    if (value == static_cast<std::uint32_t>(::getpid())) ++count;
  }
  return count;
}

TEST(SessionBus, KWinAndThePortalShareTheProgramsOneConnection) {
  kwintest::FakeKWin kwin({});
  const dbus::TBus test = kwin.Connect();  // the fake's bus is this process's session bus now
  testsupport::TempDir dir;
  const std::string picture = dir.File("desktop.png");
  output::SaveBitmap(*testsupport::NewPatternBitmap(16, 12, gfx::pf24bit, 5), picture);
  const portaltest::PortalSession portal(picture, {.busAddress = std::getenv("DBUS_SESSION_BUS_ADDRESS")});

  const int before = ConnectionsOfThisProcess(test);
  const uitest::ProgramWindow program(uitest::WaylandSessionOn("wayland-kde"));
  ASSERT_EQ(program.desktop.Road().Name(), "kwin");
  ASSERT_EQ(program.desktop.Road().hotkey, road::THotkeyBinder::PortalShortcuts);
  EXPECT_EQ(ConnectionsOfThisProcess(test), before + 1);
}

}  // namespace
