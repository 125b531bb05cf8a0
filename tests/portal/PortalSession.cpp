/*
 * Builds a private desktop session for the portal tests and runs the fake portal backend on it.
 * The constructor writes a portal description, confines every child process to folders under the
 * session's temporary directory, and starts the bus daemon (unless an address is given), the
 * backend and the portal frontend in that order. It waits after each step until the process owns
 * its bus name, and it stores the screenshot permission before the frontend starts. A separate
 * control connection then drives the fake backend's test interface for presses, trigger changes
 * and status. The destructor stops everything in reverse, with the bus last.
 */
#include "tests/portal/PortalSession.h"

#include <sys/stat.h>

#include <cstdarg>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace portaltest {
namespace {

constexpr const char* BackendName = "org.freedesktop.impl.portal.desktop.vantoratest";
constexpr const char* DesktopName = "vantoratest";

// Asks the bus daemon whether the name has an owner; a failed call leaves owned at 0, so it counts
// as not owned.
bool NameOwned(sd_bus* bus, const char* name) {
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  const int r = sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                   "NameHasOwner", &error, &reply, "s", name);
  int owned = 0;
  if (r >= 0) sd_bus_message_read(reply, "b", &owned);
  sd_bus_message_unref(reply);
  sd_bus_error_free(&error);
  return owned != 0;
}

// Gives null when the bus cannot be created or started; BusPtr already owns it, so an early return
// releases it. Being a bus client makes the connection say Hello and get a unique name.
portal::BusPtr OpenAddress(const std::string& address) {
  sd_bus* bus = nullptr;
  if (sd_bus_new(&bus) < 0) return nullptr;
  portal::BusPtr owned(bus);
  sd_bus_set_address(bus, address.c_str());
  sd_bus_set_bus_client(bus, 1);
  if (sd_bus_start(bus) < 0) return nullptr;
  return owned;
}

}  // namespace

// The condition is checked before each step, so one that already holds returns at once without
// touching the bus. When nothing is queued, the wait lasts at most 50 ms, so the deadline is
// checked at least that often. With timeoutMs 500 and a condition that never holds, it drains
// messages for about half a second and then gives false. A processing error also gives false.
bool PumpUntil(sd_bus* bus, const std::function<bool()>& condition, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    const int r = sd_bus_process(bus, nullptr);
    if (r < 0) return false;
    if (r == 0) sd_bus_wait(bus, 50'000);
  }
  return true;
}

// The error_code overload turns a missing or unreadable folder into an empty list instead of an
// exception.
std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) names.push_back(entry.path().filename());
  return names;
}

PortalSession::PortalSession(const std::string& picture, const PortalSessionOptions& options) {
  const std::string portals = dir_.File("portals");
  const std::string runtime = dir_.File("runtime");
  std::filesystem::create_directories(portals);
  std::filesystem::create_directories(runtime);
  // The XDG base directory specification requires the runtime directory to be private to its user
  // (mode 0700).
  chmod(runtime.c_str(), 0700);
  // GlobalShortcuts is listed only when asked for. UseIn matches the XDG_CURRENT_DESKTOP set
  // below, which is what makes the frontend pick this backend.
  std::ofstream(portals + "/vantoratest.portal")
      << "[portal]\nDBusName=" << BackendName << "\nInterfaces="
      << (options.globalShortcuts ? "org.freedesktop.impl.portal.GlobalShortcuts;" : "")
      << "org.freedesktop.impl.portal.Screenshot;org.freedesktop.impl.portal.Access;\nUseIn=" << DesktopName << "\n";

  // Everything on this bus, services it starts included, sees only these folders.
  address_ = options.busAddress.empty() ? "unix:path=" + dir_.File("bus") : options.busAddress;
  std::vector<std::string> env = {"DBUS_SESSION_BUS_ADDRESS=" + address_, "XDG_RUNTIME_DIR=" + runtime,
                                  "XDG_DATA_HOME=" + dir_.File("data"), "XDG_CONFIG_HOME=" + dir_.File("config"),
                                  "GIO_USE_VFS=local"};
  if (options.plasmaBackend) {
    // The installed portal descriptions, as on a KDE desktop; the backend needs no screen.
    env.insert(env.end(), {"XDG_CURRENT_DESKTOP=KDE", "QT_QPA_PLATFORM=offscreen"});
  } else {
    env.insert(env.end(), {"XDG_DESKTOP_PORTAL_DIR=" + portals, std::string("XDG_CURRENT_DESKTOP=") + DesktopName});
  }
  if (options.busAddress.empty()) {
    bus_ = std::make_unique<xtest::Process>(
        std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + address_}, env,
        dir_.File("bus.log"));
  }
  // Retries until the daemon's socket accepts a connection; the lambda keeps the successful
  // connection in control_.
  if (!xtest::WaitFor([&] { return (control_ = OpenAddress(address_)) != nullptr; }, std::chrono::seconds(20)))
    throw std::runtime_error("the session bus did not start");
  if (!options.busAddress.empty()) {
    permissionStore_ = std::make_unique<xtest::Process>(std::vector<std::string>{PERMISSION_STORE, "--replace"}, env,
                                                        dir_.File("permission-store.log"));
    if (!xtest::WaitFor([&] { return NameOwned(control_.get(), "org.freedesktop.impl.portal.PermissionStore"); },
                        std::chrono::seconds(20)))
      throw std::runtime_error("the permission store did not start");
  }

  if (options.plasmaBackend) {
    backend_ = std::make_unique<xtest::Process>(std::vector<std::string>{PLASMA_PORTAL_BACKEND}, env,
                                                dir_.File("backend.log"));
    if (!xtest::WaitFor([&] { return NameOwned(control_.get(), "org.freedesktop.impl.portal.desktop.kde"); },
                        std::chrono::seconds(30)))
      throw std::runtime_error("Plasma's portal backend did not start");
    StartFrontend(env);
    return;
  }

  // With screenshotV3 the fake backend itself owns the portal's public name, so it is controlled
  // under that name and takes a flag instead of a backend name.
  controlName_ = options.screenshotV3 ? portal::PortalService : BackendName;
  std::vector<std::string> backend = {FAKE_PORTAL_BACKEND, options.screenshotV3 ? "--screenshot-v3" : BackendName,
                                      picture, ShotsDir()};
  if (options.refuseBindings) backend.push_back("--refuse-bindings");
  if (options.bindAnswersOther) backend.push_back("--bind-answers-other");
  if (options.refuseScreenshots) backend.push_back("--refuse-screenshots");
  backend_ = std::make_unique<xtest::Process>(backend, env, dir_.File("backend.log"));
  if (!xtest::WaitFor([&] { return NameOwned(control_.get(), controlName_.c_str()); }, std::chrono::seconds(20)))
    throw std::runtime_error("the fake portal backend did not start");
  // Without a frontend, or with the backend posing as the portal, there is no permission to store
  // and no frontend to start.
  if (!options.frontend || options.screenshotV3) return;

  // The screenshot permission for programs outside a sandbox (empty app id), as the
  // desktop stores it once the user has allowed it.
  sd_bus_error error = SD_BUS_ERROR_NULL;
  // The "sbssas" arguments are table "screenshot", create it, id "screenshot", app id "", and the
  // permissions ["yes"].
  const int r = sd_bus_call_method(control_.get(), "org.freedesktop.impl.portal.PermissionStore",
                                   "/org/freedesktop/impl/portal/PermissionStore",
                                   "org.freedesktop.impl.portal.PermissionStore", "SetPermission", &error, nullptr,
                                   "sbssas", "screenshot", 1, "screenshot", "", 1, "yes");
  if (r < 0) {
    const std::string message = portal::DescribeError(error, r);
    sd_bus_error_free(&error);
    throw std::runtime_error("cannot store the screenshot permission: " + message);
  }

  StartFrontend(env);
}

void PortalSession::StartFrontend(const std::vector<std::string>& env) {
  frontend_ = std::make_unique<xtest::Process>(std::vector<std::string>{PORTAL_FRONTEND, "--replace"}, env,
                                               dir_.File("frontend.log"));
  if (!xtest::WaitFor([&] { return NameOwned(control_.get(), portal::PortalService); }, std::chrono::seconds(30)))
    throw std::runtime_error("the portal frontend did not start");
}

// Drops the control connection first, then the clients, so each leaves while the bus daemon is
// still there to see it go.
PortalSession::~PortalSession() {
  control_.reset();
  frontend_.reset();
  backend_.reset();
  permissionStore_.reset();
  bus_.reset();
}

std::string PortalSession::ShotsDir() const { return dir_.File("ピクチャ"); }

// Sets the variable for the whole test process, so any later session-bus connection in it reaches
// this bus too.
portal::BusPtr PortalSession::Connect() const {
  setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
  return portal::OpenSessionBus();
}

// Builds a call on the fake backend's test interface, with the variadic arguments appended
// according to the types signature. It waits up to 10 s (10'000'000 µs) and throws with the
// method's name and the bus's error.
void PortalSession::Call(const char* method, const char* types, ...) const {
  sd_bus_message* raw = nullptr;
  sd_bus_message_new_method_call(control_.get(), &raw, controlName_.c_str(), "/org/vantora/test", "org.vantora.test.Backend",
                                 method);
  portal::MessagePtr call(raw);
  va_list args;
  va_start(args, types);
  sd_bus_message_appendv(call.get(), types, args);
  va_end(args);
  sd_bus_error error = SD_BUS_ERROR_NULL;
  const int r = sd_bus_call(control_.get(), call.get(), 10'000'000, &error, nullptr);
  const std::string message = r < 0 ? portal::DescribeError(error, r) : "";
  sd_bus_error_free(&error);
  if (r < 0) throw std::runtime_error(std::string("fake backend: ") + method + ": " + message);
}

void PortalSession::Press() const { Call("Activate", ""); }

void PortalSession::ChangeTrigger(const std::string& trigger) const { Call("ChangeTrigger", "s", trigger.c_str()); }

// The reply is "usuuu": bindings, preferred trigger, shots, dialogs and the last target. A failed
// call or an unreadable reply throws, and a missing trigger string becomes "".
PortalSession::Status PortalSession::BackendStatus() const {
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  const int r = sd_bus_call_method(control_.get(), controlName_.c_str(), "/org/vantora/test", "org.vantora.test.Backend",
                                   "Status", &error, &reply, "");
  sd_bus_error_free(&error);
  portal::MessagePtr owned(reply);
  Status status;
  const char* trigger = nullptr;
  if (r < 0 || sd_bus_message_read(reply, "usuuu", &status.bindings, &trigger, &status.shots, &status.dialogs,
                                      &status.lastTarget) < 0)
    throw std::runtime_error("fake backend: no status");
  status.preferredTrigger = trigger ? trigger : "";
  return status;
}

}  // namespace portaltest
