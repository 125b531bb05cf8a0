#pragma once
// A private session bus for tests: dbus-daemon listening on a socket in a folder of the
// caller's, ready when constructed, ended with the object. Every suite that needs a bus
// of its own (the fake KWin, the portal sessions, KWin's session) starts it here.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dbus/Bus.h"
#include "tests/support/Process.h"

namespace testsupport {

struct PrivateBusOptions {
  // Prepended to the daemon's command line (e.g. to run it as another user).
  std::vector<std::string> prefix{};
  // "NAME=value" entries of the daemon's environment; the services it starts see them.
  std::vector<std::string> env{};
  std::string log = "/dev/null";
  // Admits every user, not only the daemon's own: the test process runs as root while the
  // session it tests runs as an unprivileged user.
  bool admitEveryUser = false;
};

// A connection of this process of its own to the bus at the address; none where nothing
// answers there.
std::optional<dbus::TBus> ConnectTo(const std::string& address);

// Whether a connection on the bus owns the name (a service has started), false where the
// bus does not answer.
bool NameOwned(sd_bus* bus, const char* name);

class PrivateBus {
 public:
  // folder: where the socket (and the configuration, where one is written) go.
  PrivateBus(const std::string& folder, const PrivateBusOptions& options = {});

  // "unix:path=…", for DBUS_SESSION_BUS_ADDRESS.
  const std::string& Address() const { return address_; }
  // A connection of this process to the bus, its own (not the program's session bus).
  dbus::TBus Connect() const;
  // Makes this bus the session bus of this process (and of the programs it starts).
  void BecomeSessionBus() const;

 private:
  std::string address_;
  std::unique_ptr<testsupport::Process> daemon_;
};

}  // namespace testsupport
