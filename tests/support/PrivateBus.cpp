/*
 * Starts a dbus-daemon as a child Process on a socket in the caller's folder and connects to it.
 * The constructor returns only once a client connection succeeds, and the daemon ends with the
 * PrivateBus object.
 */
#include "tests/support/PrivateBus.h"
#include "tests/support/Process.h"
#include "tests/support/WaitFor.h"

#include <stdlib.h>

#include <fstream>
#include <optional>
#include <stdexcept>

namespace testsupport {

// The handle owns the bus from the moment it is created, so each early return releases it.
std::optional<dbus::TBus> ConnectTo(const std::string& address) {
  sd_bus* bus = nullptr;
  if (sd_bus_new(&bus) < 0) return std::nullopt;
  dbus::TBusHandle owned(bus);
  if (sd_bus_set_address(bus, address.c_str()) < 0 || sd_bus_set_bus_client(bus, 1) < 0 || sd_bus_start(bus) < 0)
    return std::nullopt;
  return dbus::TBus(std::move(owned));
}

PrivateBus::PrivateBus(const std::string& folder, const PrivateBusOptions& options)
    : address_("unix:path=" + folder + "/bus") {
  std::vector<std::string> argv = options.prefix;
  argv.push_back("dbus-daemon");
  if (options.admitEveryUser) {
    const std::string config = folder + "/bus.conf";
    // The configuration lets any user connect, own any name and send to any destination.
    std::ofstream(config)
        << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen><auth>EXTERNAL</auth>\n"
           "<policy context=\"default\"><allow user=\"*\"/><allow send_destination=\"*\" eavesdrop=\"true\"/>"
           "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
    argv.push_back("--config-file=" + config);
  } else {
    argv.push_back("--session");
  }
  // With --nofork the daemon stays the Process child itself, so ending the Process ends the bus.
  argv.insert(argv.end(), {"--nofork", "--nopidfile", "--address=" + address_});
  daemon_ = std::make_unique<testsupport::Process>(argv, options.env, options.log);
  // Polls with throwaway connections for up to thirty seconds, and each successful probe's
  // connection is dropped again.
  if (!testsupport::WaitFor([&] { return ConnectTo(address_).has_value(); }, std::chrono::seconds(30)))
    throw std::runtime_error("the private session bus did not start");
}

dbus::TBus PrivateBus::Connect() const {
  std::optional<dbus::TBus> bus = ConnectTo(address_);
  if (!bus) throw std::runtime_error("cannot connect to the private session bus");
  return std::move(*bus);
}

// Overwrites any address already set, which also reaches every child started after this call.
void PrivateBus::BecomeSessionBus() const { ::setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1); }

bool NameOwned(sd_bus* bus, const char* name) {
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  const int r = sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                   "NameHasOwner", &error, &reply, "s", name);
  int owned = 0;
  // On a failed call, owned stays 0, so a bus that does not answer reads as "not owned".
  if (r >= 0) sd_bus_message_read(reply, "b", &owned);
  sd_bus_message_unref(reply);
  sd_bus_error_free(&error);
  return owned != 0;
}

}  // namespace testsupport
