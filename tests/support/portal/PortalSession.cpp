/*
 * Builds a test desktop around a session bus. A temporary folder gets a portal description, a
 * desktop entry and a runtime folder. Then comes either a private bus or a joined one, then a
 * backend (the fake or Plasma's) and, unless disabled, the real portal frontend, each awaited by
 * its bus name before the next starts. One control connection on the bus serves both the waits and
 * the calls to the fake's control object, which go to controlName_. The destructor stops the
 * control connection first, then the frontend, backend and permission store, and the bus last.
 */
#include "tests/support/portal/PortalSession.h"

#include "platform/portal/AppRegistration.h"
#include "platform/portal/PortalObject.h"
#include "tests/support/LogText.h"
#include "tests/support/Process.h"
#include "tests/support/WaitFor.h"

#include <sys/stat.h>

#include <cstdarg>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace portaltest {
namespace {

// The fake's bus name, and the desktop name that the .portal file's UseIn and XDG_CURRENT_DESKTOP
// both carry, so the frontend picks this backend.
constexpr const char* BackendName = "org.freedesktop.impl.portal.desktop.vantoratest";
constexpr const char* DesktopName = "vantoratest";

}  // namespace

// The deadline is counted from now, so the default 20000 gives the connection 20 s of dispatching
// to make the condition true.
bool PumpUntil(const dbus::TBus& bus, const std::function<bool()>& condition, int timeoutMs) {
  return bus.WaitUntil(condition, dbus::TClock::now() + std::chrono::milliseconds(timeoutMs));
}

// Each placeholder is replaced at its first occurrence only; an empty read or a missing
// placeholder throws rather than writing an entry with a placeholder left in it.
void InstallDesktopEntry(const std::string& dataHome) {
  std::string entry = testsupport::ReadText(DESKTOP_TEMPLATE);
  if (entry.empty()) throw std::runtime_error(std::string("cannot read ") + DESKTOP_TEMPLATE);
  const auto replace = [&](const std::string& from, const std::string& to) {
    const std::size_t at = entry.find(from);
    if (at == std::string::npos) throw std::runtime_error(DESKTOP_TEMPLATE + std::string(" has no ") + from);
    entry.replace(at, from.size(), to);
  };
  // Exec gets the running test binary's own path, resolved through /proc/self/exe.
  replace("@bindir@/vantora", std::filesystem::read_symlink("/proc/self/exe").string());
  replace("@app_id@", portal::AppId);
  std::filesystem::create_directories(dataHome + "/applications");
  // The file is named after the app id plus .desktop; an existing one is overwritten.
  std::ofstream(dataHome + "/applications/" + portal::AppId + ".desktop") << entry;
}

// Because the error_code overload is used, a folder that cannot be opened gives an empty list
// instead of throwing; the order is the iteration's, not sorted.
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
  InstallDesktopEntry(dir_.File("data"));
  // The runtime folder is owner-only, as XDG_RUNTIME_DIR folders are expected to be.
  chmod(runtime.c_str(), 0700);
  // GlobalShortcuts is declared only when asked, so otherwise the frontend finds no backend for
  // it; Screenshot and Access are always declared.
  std::ofstream(portals + "/vantoratest.portal")
      << "[portal]\nDBusName=" << BackendName << "\nInterfaces="
      << (options.globalShortcuts ? "org.freedesktop.impl.portal.GlobalShortcuts;" : "")
      << "org.freedesktop.impl.portal.Screenshot;org.freedesktop.impl.portal.Access;\nUseIn=" << DesktopName << "\n";

  // Everything on this bus, services it starts included, sees only these folders.
  address_ = options.busAddress.empty() ? "unix:path=" + dir_.File("bus") : options.busAddress;
  // Every process started below gets this environment, so they all share the bus and these data
  // and config folders.
  std::vector<std::string> env = {"DBUS_SESSION_BUS_ADDRESS=" + address_, "XDG_RUNTIME_DIR=" + runtime,
                                  "XDG_DATA_HOME=" + dir_.File("data"), "XDG_CONFIG_HOME=" + dir_.File("config"),
                                  "GIO_USE_VFS=local"};
  // On the Plasma path XDG_DESKTOP_PORTAL_DIR is not set, so the frontend reads the system's
  // portal descriptions and chooses by the KDE desktop name.
  if (options.plasmaBackend) {
    // The installed portal descriptions, as on a KDE desktop; the backend needs no screen.
    env.insert(env.end(), {"XDG_CURRENT_DESKTOP=KDE", "QT_QPA_PLATFORM=offscreen"});
  } else {
    env.insert(env.end(), {"XDG_DESKTOP_PORTAL_DIR=" + portals, std::string("XDG_CURRENT_DESKTOP=") + DesktopName});
  }
  // A bus is started only when none was given; a joined bus is only connected to by the loop
  // below.
  if (options.busAddress.empty()) {
    bus_ = std::make_unique<testsupport::PrivateBus>(dir_.Path(),
                                                     testsupport::PrivateBusOptions{.env = env, .log = dir_.File("bus.log")});
  }
  // Retries connecting for up to 20 s; the first connection made is kept in control_ for every
  // later wait and call.
  if (!testsupport::WaitFor([&] { return (control_ = testsupport::ConnectTo(address_)).has_value(); },
                      std::chrono::seconds(20)))
    throw std::runtime_error("the session bus did not start");
  // A joined bus gets its own permission store, replacing any there, and it must own its name
  // before any backend starts.
  if (!options.busAddress.empty()) {
    permissionStore_ = std::make_unique<testsupport::Process>(std::vector<std::string>{PERMISSION_STORE, "--replace"}, env,
                                                        dir_.File("permission-store.log"));
    if (!testsupport::WaitFor([&] { return testsupport::NameOwned(control_->Get(), "org.freedesktop.impl.portal.PermissionStore"); },
                        std::chrono::seconds(20)))
      throw std::runtime_error("the permission store did not start");
  }

  // The Plasma path leaves controlName_ unset and ends once the frontend is up.
  if (options.plasmaBackend) {
    backend_ = std::make_unique<testsupport::Process>(std::vector<std::string>{PLASMA_PORTAL_BACKEND}, env,
                                                dir_.File("backend.log"));
    if (!testsupport::WaitFor([&] { return testsupport::NameOwned(control_->Get(), "org.freedesktop.impl.portal.desktop.kde"); },
                        std::chrono::seconds(30)))
      throw std::runtime_error("Plasma's portal backend did not start");
    StartFrontend(env);
    return;
  }

  // In v3 mode the fake owns the frontend's own service name, which is then both what is waited on
  // and where control calls go; otherwise it owns the backend name from the .portal file.
  controlName_ = options.screenshotV3 ? portal::PortalService : BackendName;
  std::vector<std::string> backend = {FAKE_PORTAL_BACKEND, options.screenshotV3 ? "--screenshot-v3" : BackendName,
                                      picture, ShotsDir()};
  if (options.refuseBindings) backend.push_back("--refuse-bindings");
  if (options.bindAnswersOther) backend.push_back("--bind-answers-other");
  if (options.refuseScreenshots) backend.push_back("--refuse-screenshots");
  backend_ = std::make_unique<testsupport::Process>(backend, env, dir_.File("backend.log"));
  if (!testsupport::WaitFor([&] { return testsupport::NameOwned(control_->Get(), controlName_.c_str()); }, std::chrono::seconds(20)))
    throw std::runtime_error("the fake portal backend did not start");
  // v3 mode stands in for the frontend, so no real frontend starts and no permission is stored;
  // frontend=false leaves the bus with only the backend.
  if (!options.frontend || options.screenshotV3) return;

  // The screenshot permission for programs outside a sandbox (empty app id), as the
  // desktop stores it once the user has allowed it.
  dbus::TMessage store = control_->NewMethodCall("org.freedesktop.impl.portal.PermissionStore",
                                                 "/org/freedesktop/impl/portal/PermissionStore",
                                                 "org.freedesktop.impl.portal.PermissionStore", "SetPermission");
  // Signature sbssas: table screenshot, create it if missing (1), id screenshot, the empty app id,
  // and the one-string array yes.
  dbus::Check(sd_bus_message_append(store.get(), "sbssas", "screenshot", 1, "screenshot", "", 1, "yes"), "SetPermission");
  // This waits up to 25 s for the store to answer, and the frontend starts only afterwards.
  control_->Call(store.get(), std::chrono::seconds(25));

  StartFrontend(env);
}

// Started with --replace, then waited on up to 30 s until it owns the portal service name.
void PortalSession::StartFrontend(const std::vector<std::string>& env) {
  frontend_ = std::make_unique<testsupport::Process>(std::vector<std::string>{PORTAL_FRONTEND, "--replace"}, env,
                                               dir_.File("frontend.log"));
  if (!testsupport::WaitFor([&] { return testsupport::NameOwned(control_->Get(), portal::PortalService); }, std::chrono::seconds(30)))
    throw std::runtime_error("the portal frontend did not start");
}

PortalSession::~PortalSession() {
  control_.reset();
  frontend_.reset();
  backend_.reset();
  permissionStore_.reset();
  bus_.reset();
}

std::string PortalSession::ShotsDir() const { return dir_.File("ピクチャ"); }

// Changes this whole process's environment, so any later session-bus connection made in this
// process reaches this bus too.
dbus::TBus PortalSession::Connect() const {
  setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
  std::optional<dbus::TBus> bus = dbus::TBus::Session();
  if (!bus) throw std::runtime_error("cannot connect to the session's bus");
  return std::move(*bus);
}

// The variadic arguments are appended by the D-Bus signature in types; an empty signature sends a
// call with no arguments, as Press does. The append's result goes to dbus::Check before the call
// is sent, and the call waits up to 10 s.
void PortalSession::Call(const char* method, const char* types, ...) const {
  dbus::TMessage call = control_->NewMethodCall(controlName_.c_str(), "/org/vantora/test", "org.vantora.test.Backend",
                                                method);
  va_list args;
  va_start(args, types);
  const int r = sd_bus_message_appendv(call.get(), types, args);
  va_end(args);
  dbus::Check(r, method);
  control_->Call(call.get(), std::chrono::seconds(10));
}

void PortalSession::Press() const { Call("Activate", ""); }

void PortalSession::ChangeTrigger(const std::string& trigger) const { Call("ChangeTrigger", "s", trigger.c_str()); }

// The reply is read as usuuu: bindings, preferred trigger, shots, dialogs, last target.
PortalSession::Status PortalSession::BackendStatus() const {
  dbus::TMessage call =
      control_->NewMethodCall(controlName_.c_str(), "/org/vantora/test", "org.vantora.test.Backend", "Status");
  const dbus::TMessage reply = control_->Call(call.get(), std::chrono::seconds(25));
  Status status;
  const char* trigger = nullptr;
  dbus::Check(sd_bus_message_read(reply.get(), "usuuu", &status.bindings, &trigger, &status.shots, &status.dialogs,
                                  &status.lastTarget),
              "Status");
  // A null trigger string is stored as empty.
  status.preferredTrigger = trigger ? trigger : "";
  return status;
}

}  // namespace portaltest
