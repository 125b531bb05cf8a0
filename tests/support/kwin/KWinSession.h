#pragma once
// A KWin session for tests: a private session bus and KWin on a virtual screen, with the
// native test window on it, all as an unprivileged user (KWin refuses to run as root).
// The installed kwin_wayland carries file capabilities that a container refuses to
// execute: the session runs a copy without them.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/dbus/Bus.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace kwintest {

struct KWinSessionOptions {
  int width = 1024, height = 768;
  // false: KWin asks for the desktop file that grants the caller its screenshot service.
  bool skipPermissionChecks = true;
  // Runs before KWin starts, with the session's folders in place (e.g. to install and
  // register desktop files: KWin reads the service cache once).
  std::function<void(class KWinSession&)> beforeKWin;
  // false: a KWin without ScreenShot2 is a session too (what needs no picture of KWin's
  // runs there); ScreenShotMissing() tells why it has none.
  bool needsScreenShot = true;
};

// KWin cannot capture on this machine: it ended at its start, or it runs but offers no
// ScreenShot2 (KWin 6 composites with OpenGL only from a GPU's render node; without one it
// paints with QPainter, and its screenshot service needs OpenGL). The tests are skipped
// with the reason, which what() gives.
class KWinUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class KWinSession {
 public:
  // Throws KWinUnavailable as soon as KWin shows it cannot capture here (or, where the
  // options need no ScreenShot2, that it cannot run), and std::runtime_error when it
  // neither starts nor ends within a minute.
  explicit KWinSession(const KWinSessionOptions& options);
  ~KWinSession();

  // The session's environment: HOME, XDG folders, the bus, the Wayland display, the
  // Wayland session type; DISPLAY unset.
  const std::vector<std::string>& Environment() const { return env_; }
  std::string Home() const { return dir_.File("home"); }
  std::string DataHome() const { return dir_.File("home/.local/share"); }
  std::string Folder() const { return dir_.Path(); }

  // A shell command run in the session as its user: its standard output; its exit
  // status in *status and its standard error in *errors.
  std::string Run(const std::string& command, int* status = nullptr, std::string* errors = nullptr) const;
  // A folder or file made by this process, handed to the session's user.
  void GiveToUser(const std::string& path) const;

  // Opens the test window (with its arguments) and waits until KWin gives it the focus;
  // closes it.
  void OpenWindow(const std::vector<std::string>& arguments = {});
  void CloseWindow();

  // A connection of this process to the session's bus.
  dbus::TBus Connect() const;
  std::string BusAddress() const { return bus_->Address(); }
  // The session's Wayland display (WAYLAND_DISPLAY).
  std::string WaylandDisplay() const;
  // Why KWin offers no ScreenShot2 here; empty when it offers it.
  const std::string& ScreenShotMissing() const { return screenShotMissing_; }

 private:
  std::vector<std::string> AsUser(std::vector<std::string> argv) const;

  testsupport::TempDir dir_;
  std::vector<std::string> env_;
  std::unique_ptr<testsupport::PrivateBus> bus_;
  std::unique_ptr<testsupport::Process> kwin_;
  std::unique_ptr<testsupport::Process> window_;
  std::string screenShotMissing_;
};

// T made from args (T starts a KWin session), or nullptr with the reason in *unavailable
// where KWin cannot capture here: `if (!x) GTEST_SKIP() << reason;`.
template <class T, class... Args>
std::unique_ptr<T> IfKWinCaptures(std::string* unavailable, Args&&... args) {
  try {
    return std::make_unique<T>(std::forward<Args>(args)...);
  } catch (const KWinUnavailable& e) {
    *unavailable = e.what();
    return nullptr;
  }
}

}  // namespace kwintest
