/*
 * Brings up a GNOME session for the portal tests and drives it over D-Bus. The session runs as a
 * script in its own process, on a private system bus and a private session bus.
 * GnomeShortcutsMissing says beforehand why such a session cannot serve. The constructor starts
 * both buses, then the script, and waits for the script's ready file before opening control_, the
 * connection that AllowScreenshots and Windows use. RemoteInput opens a mutter remote-desktop
 * session linked to a screen cast of a monitor, and sends pointer and key events through Call only
 * after the cast's PipeWire stream has been announced.
 */
#include "tests/support/portal/GnomeSession.h"

#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/dbus/Vardict.h"
#include "tests/support/LogText.h"
#include "tests/support/WaitFor.h"

namespace portaltest {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* SessionUserName = "nobody";
constexpr const char* RemoteDesktop = "org.gnome.Mutter.RemoteDesktop";
constexpr const char* RemoteSession = "org.gnome.Mutter.RemoteDesktop.Session";
constexpr const char* ScreenCast = "org.gnome.Mutter.ScreenCast";

// Reads the object path that opens the reply; dbus::Check gets the read's result and the label
// `what`.
std::string ReadObjectPath(const dbus::TMessage& reply, const char* what) {
  const char* path = nullptr;
  dbus::Check(sd_bus_message_read_basic(reply.get(), SD_BUS_TYPE_OBJECT_PATH, &path), what);
  return path ? path : "";
}

}  // namespace

// Returns the first missing prerequisite as a reason, or empty when all are present. Checks run in
// order: the shell, a portal file naming GlobalShortcuts, the dialog provider, then PipeWire and
// WirePlumber.
std::string GnomeShortcutsMissing() {
  const std::string gnomePortal = "/usr/share/xdg-desktop-portal/portals/gnome.portal";
  if (!fs::exists("/usr/bin/gnome-shell")) return "gnome-shell is not installed";
  if (testsupport::ReadText(gnomePortal).find("org.freedesktop.impl.portal.GlobalShortcuts") == std::string::npos)
    return "GNOME's portal backend here offers no GlobalShortcuts (GNOME 48 and later do)";
  if (!fs::exists("/usr/libexec/gnome-control-center-global-shortcuts-provider"))
    return "GNOME's shortcut dialog (gnome-control-center's global-shortcuts provider) is not installed";
  for (const char* program : {"/usr/bin/pipewire", "/usr/bin/wireplumber"}) {
    if (!fs::exists(program)) return std::string(program) + " is not installed (mutter's remote input needs PipeWire)";
  }
  return {};
}

GnomeSession::SessionUser::SessionUser() {
  // Does nothing unless the effective user is root. Groups, then group id, then user id: once
  // root's user id is given up, the process can no longer change its groups.
  if (geteuid() != 0) return;
  const passwd* user = getpwnam(SessionUserName);
  if (user == nullptr) throw std::runtime_error("the tests run as root and there is no user nobody to run GNOME as");
  if (setgroups(0, nullptr) != 0 || setresgid(user->pw_gid, user->pw_gid, user->pw_gid) != 0 ||
      setresuid(user->pw_uid, user->pw_uid, user->pw_uid) != 0)
    throw std::runtime_error("cannot become the user nobody to run GNOME as");
  // A change of user leaves the process undumpable, its /proc entries root's: the portal,
  // which reads its callers' there, would refuse this one.
  prctl(PR_SET_DUMPABLE, 1);
}

// Prefixes a command with env, which unsets the three variables and keeps the rest. Clean({}) is
// the bare prefix that the buses are started with.
std::vector<std::string> GnomeSession::Clean(std::vector<std::string> argv) {
  // The caller's display and other desktops are none of the session's business.
  std::vector<std::string> prefixed{"env", "-u", "DISPLAY", "-u", "SWAYSOCK", "-u", "HYPRLAND_INSTANCE_SIGNATURE"};
  prefixed.insert(prefixed.end(), argv.begin(), argv.end());
  return prefixed;
}

// The process id in the display name keeps concurrent test processes on different Wayland sockets.
GnomeSession::GnomeSession(int width, int height, const std::string& dataDir) : display_("vantora-gnome-" + std::to_string(::getpid())) {
  for (const char* sub : {"home", "system", "session", "run"}) fs::create_directories(dir_.File(sub));
  env_ = {"HOME=" + dir_.File("home"),
          "XDG_RUNTIME_DIR=" + dir_.File("run"),
          "XDG_CONFIG_HOME=" + dir_.File("home/.config"),
          "XDG_DATA_HOME=" + dir_.File("home/.local/share"),
          "XDG_CACHE_HOME=" + dir_.File("home/.cache"),
          "XDG_DATA_DIRS=" + (dataDir.empty() ? "" : dataDir + ":") + "/usr/local/share:/usr/share",
          "XDG_CURRENT_DESKTOP=GNOME",
          "XDG_SESSION_TYPE=wayland",
          "XDG_DESKTOP_PORTAL_DIR=" + dir_.File("portals"),
          "WAYLAND_DISPLAY=" + display_,
          "DBUS_SYSTEM_BUS_ADDRESS=unix:path=" + dir_.File("system/bus"),
          "DBUS_SESSION_BUS_ADDRESS=unix:path=" + dir_.File("session/bus")};
  // Both buses are up before the session script starts; the script reaches them through the
  // addresses in env_.
  systemBus_ = std::make_unique<testsupport::PrivateBus>(
      dir_.File("system"), testsupport::PrivateBusOptions{.prefix = Clean({}), .env = env_, .log = dir_.File("system-bus.log")});
  // The services the bus starts (the portal's backends, the dialog's provider) get its
  // environment: the session's.
  sessionBus_ = std::make_unique<testsupport::PrivateBus>(
      dir_.File("session"), testsupport::PrivateBusOptions{.prefix = Clean({}), .env = env_, .log = dir_.File("session-bus.log")});
  session_ = std::make_unique<testsupport::Process>(
      Clean({"bash", GNOME_SESSION_SCRIPT, dir_.Path(), std::to_string(width), std::to_string(height), "remote"}), env_,
      dir_.File("session.log"));
  const std::string ready = dir_.File("ready");
  // The wait also ends when the script exits. Its result is not used: the check below fails either
  // way, with the logs attached.
  testsupport::WaitFor([&] { return fs::exists(ready) || !session_->Running(); }, 180s);
  if (!fs::exists(ready)) throw std::runtime_error("the GNOME session did not come up: " + Logs());
  // Opened only once the session reports it is ready.
  control_ = sessionBus_->Connect();
}

// Released in reverse order of creation: the connection, then the session, then the buses it ran
// on.
GnomeSession::~GnomeSession() {
  control_.reset();
  session_.reset();
  sessionBus_.reset();
  systemBus_.reset();
}

dbus::TBus GnomeSession::Connect() const {
  sessionBus_->BecomeSessionBus();
  std::optional<dbus::TBus> bus = dbus::TBus::Session();
  if (!bus) throw std::runtime_error("cannot connect to the GNOME session's bus");
  return std::move(*bus);
}

void GnomeSession::AllowScreenshots(const std::string& appId) const {
  dbus::TMessage store = control_->NewMethodCall("org.freedesktop.impl.portal.PermissionStore",
                                                 "/org/freedesktop/impl/portal/PermissionStore",
                                                 "org.freedesktop.impl.portal.PermissionStore", "SetPermission");
  // Table "screenshot", create flag 1, id "screenshot", the app, and a list of one permission,
  // "yes".
  dbus::Check(sd_bus_message_append(store.get(), "sbssas", "screenshot", 1, "screenshot", appId.c_str(), 1, "yes"),
              "SetPermission");
  control_->Call(store.get(), 25s);
}

std::vector<ShellWindow> GnomeSession::Windows() const {
  // Eval's answer is the script's value as JSON.
  static constexpr const char* Script =
      "global.display.list_all_windows().filter(w => !w.is_override_redirect() && w.showing_on_its_workspace())"
      ".map(w => { const r = w.get_frame_rect(); return [w.get_title() ?? '', r.x, r.y, r.width, r.height]; })";
  dbus::TMessage call = control_->NewMethodCall("org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell", "Eval");
  dbus::Check(sd_bus_message_append_basic(call.get(), SD_BUS_TYPE_STRING, Script), "Eval");
  const dbus::TMessage reply = control_->Call(call.get(), 10s);
  int succeeded = 0;
  const char* answer = nullptr;
  dbus::Check(sd_bus_message_read(reply.get(), "bs", &succeeded, &answer), "Eval");
  // A failed Eval puts its message in the answer string, which becomes the thrown error.
  if (!succeeded) throw std::runtime_error(std::string("the shell's Eval failed: ") + (answer ? answer : ""));
  std::vector<ShellWindow> windows;
  // A missing answer parses as an empty list, and gives no windows.
  for (const auto& w : nlohmann::json::parse(answer ? answer : "[]")) {
    windows.push_back({w[0].get<std::string>(), w[1].get<int>(), w[2].get<int>(), w[3].get<int>(), w[4].get<int>()});
  }
  return windows;
}

std::string GnomeSession::Logs() const {
  std::string logs;
  // Shows the last lines of each log under a header naming it.
  for (const char* log : {"session.log", "shell.log", "frontend.log", "session-bus.log", "pipewire.log"}) {
    logs += std::string("\n--- ") + log + "\n" + testsupport::LastLines(testsupport::ReadText(dir_.File(log)));
  }
  return logs;
}

RemoteInput::RemoteInput(const dbus::TBus& bus) : bus_(bus) {
  dbus::TMessage create =
      bus_.NewMethodCall(RemoteDesktop, "/org/gnome/Mutter/RemoteDesktop", RemoteDesktop, "CreateSession");
  // The session's SessionId is needed to link the screen cast below to this input session.
  session_ = ReadObjectPath(bus_.Call(create.get(), 10s), "CreateSession");
  sd_bus_error error = SD_BUS_ERROR_NULL;
  char* id = nullptr;
  const int r = sd_bus_get_property_string(bus_.Get(), RemoteDesktop, session_.c_str(), RemoteSession, "SessionId",
                                           &error, &id);
  sd_bus_error_free(&error);
  dbus::Check(r, "SessionId");
  const std::string sessionId = id;
  std::free(id);

  // The screen cast linked to the input: the pointer's absolute positions are its stream's.
  dbus::TMessage cast = bus_.NewMethodCall(ScreenCast, "/org/gnome/Mutter/ScreenCast", ScreenCast, "CreateSession");
  dbus::AppendOptions(cast.get(), {{"remote-desktop-session-id", sessionId}});
  const std::string castSession = ReadObjectPath(bus_.Call(cast.get(), 10s), "ScreenCast.CreateSession");
  dbus::TMessage record =
      bus_.NewMethodCall(ScreenCast, castSession.c_str(), "org.gnome.Mutter.ScreenCast.Session", "RecordMonitor");
  // An empty connector name is passed to RecordMonitor.
  dbus::Check(sd_bus_message_append_basic(record.get(), SD_BUS_TYPE_STRING, ""), "RecordMonitor");
  dbus::AppendOptions(record.get(), {{"cursor-mode", std::uint32_t{1}}});  // the pointer drawn in the picture
  stream_ = ReadObjectPath(bus_.Call(record.get(), 10s), "RecordMonitor");

  bool streaming = false;
  // Matched before Start, so a PipeWireStreamAdded sent at once is not missed; the handler sets
  // `streaming`, which WaitUntil polls for up to 20 s.
  const dbus::TSlot added = bus_.MatchSignal(ScreenCast, stream_.c_str(), "org.gnome.Mutter.ScreenCast.Stream",
                                             "PipeWireStreamAdded", [&](sd_bus_message*) { streaming = true; });
  Call("Start", "");
  if (!bus_.WaitUntil([&] { return streaming; }, dbus::TClock::now() + 20s))
    throw std::runtime_error("mutter's screen cast for the remote input did not start (is PipeWire running?)");
}

RemoteInput::~RemoteInput() {
  try {
    // Send does not wait for an answer; a D-Bus error is swallowed so the destructor never throws.
    bus_.Send(bus_.NewMethodCall(RemoteDesktop, session_.c_str(), RemoteSession, "Stop").get());
  } catch (const dbus::EDBusError&) {
    // mutter ends the session with this connection anyway
  }
}

// Appends the variadic arguments by `types`; a failed append throws, labelled with the member,
// before the call waits up to 10 s.
void RemoteInput::Call(const char* member, const char* types, ...) const {
  dbus::TMessage call = bus_.NewMethodCall(RemoteDesktop, session_.c_str(), RemoteSession, member);
  va_list args;
  va_start(args, types);
  const int r = sd_bus_message_appendv(call.get(), types, args);
  va_end(args);
  dbus::Check(r, member);
  bus_.Call(call.get(), 10s);
}

void RemoteInput::Click(double x, double y) const {
  constexpr int LeftButton = 0x110;  // BTN_LEFT
  // The pointer moves to a nearby point first, then onto the target, then presses and releases.
  // Example: Click(100, 50) moves to (92, 46), then to (100, 50).
  Call("NotifyPointerMotionAbsolute", "sdd", stream_.c_str(), x - 8, y - 4);
  Call("NotifyPointerMotionAbsolute", "sdd", stream_.c_str(), x, y);
  Call("NotifyPointerButton", "ib", LeftButton, 1);
  Call("NotifyPointerButton", "ib", LeftButton, 0);
}

void RemoteInput::PressKeys(const std::vector<std::uint32_t>& keysyms) const {
  // Presses in order and releases in reverse: {Control_L, c} presses Control_L, then c, releases
  // c, then Control_L.
  for (const std::uint32_t key : keysyms) Call("NotifyKeyboardKeysym", "ub", key, 1);
  for (auto key = keysyms.rbegin(); key != keysyms.rend(); ++key) Call("NotifyKeyboardKeysym", "ub", *key, 0);
}

}  // namespace portaltest
