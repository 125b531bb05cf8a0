#pragma once
// A private session bus with the real portal frontend on it, whose GlobalShortcuts and
// Screenshot are served by our fake backend (fake-portal-backend), chosen explicitly
// through the portal folder and the current desktop's name. The test process talks to
// it like any program on the desktop.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dbus/Bus.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace portaltest {

struct PortalSessionOptions {
  bool refuseBindings = false;
  // An accepted binding is answered as GNOME 48 does: code 2, the shortcut in the results.
  bool bindAnswersOther = false;
  bool refuseScreenshots = false;
  bool frontend = true;         // false: the bus alone, no portal on it
  bool globalShortcuts = true;  // false: the backend is not declared for GlobalShortcuts
  // The fake stands in for a newer frontend instead: Screenshot version 3 with the screen
  // and the active window as targets (no GlobalShortcuts).
  bool screenshotV3 = false;
  // The session bus to join (a desktop's own, e.g. a KWin session's) instead of starting
  // a private one; its permission store is started here, since such a bus may start none.
  std::string busAddress{};
  // Plasma's own portal backend instead of our fake, chosen as on a KDE desktop (its
  // GlobalShortcuts registers the shortcut with the kglobalaccel on the bus; Press and
  // the fake's status are not there).
  bool plasmaBackend = false;
};

class PortalSession {
 public:
  // picture: the PNG file the fake Screenshot hands out copies of.
  PortalSession(const std::string& picture, const PortalSessionOptions& options);
  ~PortalSession();

  // Sets DBUS_SESSION_BUS_ADDRESS for this process and opens a connection of its own.
  dbus::TBus Connect() const;
  // The session bus's address, for a program's environment.
  const std::string& Address() const { return address_; }
  // Presses the bound shortcut (the backend's Activated), and changes its key as the
  // desktop's settings would (ShortcutsChanged).
  void Press() const;
  void ChangeTrigger(const std::string& trigger) const;
  struct Status {
    unsigned bindings = 0;
    std::string preferredTrigger;
    unsigned shots = 0;
    unsigned dialogs = 0;  // access dialogs asked for (none, with the stored permission)
    std::uint32_t lastTarget = 0;  // the target option of the last screenshot (0: none)
  };
  Status BackendStatus() const;
  // Where the fake Screenshot puts its copies (a folder with a Japanese name).
  std::string ShotsDir() const;

 private:
  void StartFrontend(const std::vector<std::string>& env);
  void Call(const char* method, const char* types, ...) const;

  testsupport::TempDir dir_;
  std::string address_;
  std::unique_ptr<testsupport::PrivateBus> bus_;  // none where the session joins a bus
  std::unique_ptr<testsupport::Process> permissionStore_;
  std::unique_ptr<testsupport::Process> backend_;
  std::unique_ptr<testsupport::Process> frontend_;
  std::optional<dbus::TBus> control_;
  std::string controlName_;  // the bus name the fake's control object is on
};

// Dispatches the connection until the condition holds or the timeout passes.
bool PumpUntil(const dbus::TBus& bus, const std::function<bool()>& condition, int timeoutMs = 20'000);

// The window program's desktop entry in dataHome/applications, as an installed program has
// it: the frontend registers an id through its host registry only where an entry of that
// name exists (1.20 answers "App info not found" without one; 1.22 also wants its Exec to
// be a program), and without an id GNOME 48 refuses the shortcut and frontend 1.22 answers
// GlobalShortcuts "An app id is required". Exec names this test process, the program the
// portal sees.
void InstallDesktopEntry(const std::string& dataHome);

// The files in a folder (names only).
std::vector<std::string> FilesIn(const std::string& dir);

}  // namespace portaltest
