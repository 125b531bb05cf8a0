#pragma once
// A headless GNOME session for the window's tests (tests/support/portal/gnome-session.sh in
// remote mode): private system and session buses, gnome-shell on a virtual monitor,
// PipeWire, the real portal with GNOME's backends; the session bus starts the services
// GNOME starts on demand (the portal's backends, the shortcut dialog's provider). The
// session and this process run as one user, as a desktop and its programs do (the portal
// refuses a caller it cannot see in /proc): where the tests run as root, this process
// becomes the unprivileged user nobody for good (gnome-shell refuses root). With it, the
// user's side: mutter's remote input (a pointer and a keyboard on the virtual monitor),
// and the shell's windows as it reports them.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dbus/Bus.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace portaltest {

// What GNOME's shortcut dialog needs and this machine lacks (GNOME 48's portal backend
// with GlobalShortcuts, the dialog's provider, PipeWire for mutter's remote input), as the
// reason to skip; empty when everything is there.
std::string GnomeShortcutsMissing();

// A window of the shell's: its title and frame on the monitor.
struct ShellWindow {
  std::string title;
  int x = 0, y = 0, width = 0, height = 0;
};

class GnomeSession {
 public:
  // dataDir: a share folder the session sees before the system's (programs installed
  // there: their desktop files). Throws std::runtime_error, with the logs' ends, when the
  // session does not come up.
  GnomeSession(int width, int height, const std::string& dataDir = {});
  ~GnomeSession();
  GnomeSession(const GnomeSession&) = delete;
  GnomeSession& operator=(const GnomeSession&) = delete;

  // Makes the session's bus this process's session bus and opens a connection on it.
  dbus::TBus Connect() const;
  const std::string& WaylandDisplay() const { return display_; }
  // Stores the screenshot permission for an application, as GNOME does once its user
  // allowed it.
  void AllowScreenshots(const std::string& appId) const;
  // The windows the shell shows (normal and dialog windows), through its Eval.
  std::vector<ShellWindow> Windows() const;
  // The last lines of the session's logs, for a failure's message.
  std::string Logs() const;

 private:
  struct SessionUser {
    SessionUser();
  };
  // argv without the caller's display or another desktop's sockets in its environment.
  static std::vector<std::string> Clean(std::vector<std::string> argv);

  const SessionUser user_;  // first: everything after is made as the session's user
  testsupport::TempDir dir_;
  std::string display_;
  std::vector<std::string> env_;
  std::unique_ptr<testsupport::PrivateBus> systemBus_;
  std::unique_ptr<testsupport::PrivateBus> sessionBus_;
  std::unique_ptr<testsupport::Process> session_;
  std::optional<dbus::TBus> control_;
};

// Mutter's remote input on the session: a RemoteDesktop session with a ScreenCast of the
// monitor linked to it (the pointer's positions are the stream's), started; it ends with
// the object (mutter ends it with the connection too).
class RemoteInput {
 public:
  // bus: a connection to the session's bus that outlives this object.
  explicit RemoteInput(const dbus::TBus& bus);
  ~RemoteInput();
  RemoteInput(const RemoteInput&) = delete;
  RemoteInput& operator=(const RemoteInput&) = delete;

  // Moves the pointer next to the point, then onto it (GTK takes a click on a button it has
  // seen the pointer enter), and clicks the left button there.
  void Click(double x, double y) const;
  // Presses the keys in order and releases them in reverse (X keysyms).
  void PressKeys(const std::vector<std::uint32_t>& keysyms) const;

 private:
  void Call(const char* member, const char* types, ...) const;

  const dbus::TBus& bus_;
  std::string session_;
  std::string stream_;
};

}  // namespace portaltest
