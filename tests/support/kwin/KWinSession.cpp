#include "tests/support/kwin/KWinSession.h"

#include <sys/stat.h>
#include <unistd.h>

#include <systemd/sd-bus.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/kwin/ScreenShot2.h"
#include "tests/support/Process.h"
#include "tests/support/LogText.h"
#include "tests/support/WaitFor.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace kwintest {

namespace {

// The user the session runs as when the tests run as root.
constexpr const char* SessionUser = "nobody";
constexpr const char* SessionGroup = "nogroup";

bool AsRoot() { return geteuid() == 0; }

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// How KWin composites, as it reports it: "gl2" or "gles" (OpenGL), "qpainter", or "none"
// (not yet, or not at all); "" while it gives no answer.
std::string CompositingType(sd_bus* bus) {
  sd_bus_error error = SD_BUS_ERROR_NULL;
  char* value = nullptr;
  const int r = sd_bus_get_property_string(bus, "org.kde.KWin", "/Compositor", "org.kde.kwin.Compositing",
                                           "compositingType", &error, &value);
  sd_bus_error_free(&error);
  std::string type = r >= 0 && value ? value : "";
  std::free(value);
  return type;
}

// The last lines of a log, for a message.
}  // namespace

std::vector<std::string> KWinSession::AsUser(std::vector<std::string> argv) const {
  if (!AsRoot()) return argv;
  // The parent-death signal goes with the change of user: setpriv sets it again.
  std::vector<std::string> prefixed{"setpriv", std::string("--reuid=") + SessionUser,
                                    std::string("--regid=") + SessionGroup, "--clear-groups", "--pdeathsig", "TERM"};
  prefixed.insert(prefixed.end(), argv.begin(), argv.end());
  return prefixed;
}

void KWinSession::GiveToUser(const std::string& path) const {
  if (AsRoot()) testsupport::Run("chown -R " + std::string(SessionUser) + ":" + SessionGroup + " " + Quote(path));
}

KWinSession::KWinSession(const KWinSessionOptions& options) {
  const std::string runtime = dir_.File("runtime");
  for (const char* sub : {"home/.config", "home/.local/share", "home/.cache", "home/Desktop", "runtime"}) {
    fs::create_directories(dir_.File(sub));
  }
  ::chmod(runtime.c_str(), 0700);
  ::chmod(dir_.Path().c_str(), 0755);
  // KWin without its file capabilities (a plain copy drops them).
  const std::string kwin = dir_.File("kwin_wayland");
  fs::copy_file("/usr/bin/kwin_wayland", kwin);
  ::chmod(kwin.c_str(), 0755);
  GiveToUser(dir_.Path());

  const std::string display = "vantora-kwin-" + std::to_string(::getpid());
  env_ = {"HOME=" + Home(),
          "XDG_CONFIG_HOME=" + Home() + "/.config",
          "XDG_DATA_HOME=" + DataHome(),
          "XDG_CACHE_HOME=" + Home() + "/.cache",
          "XDG_RUNTIME_DIR=" + runtime,
          "DBUS_SESSION_BUS_ADDRESS=unix:path=" + runtime + "/bus",
          "WAYLAND_DISPLAY=" + display,
          "XDG_SESSION_TYPE=wayland",
          "XDG_CURRENT_DESKTOP=KDE",
          // vantora-shot speaks the test's expectations: the catalogue's Japanese
          "LANGUAGE=ja", "LC_ALL=", "LC_MESSAGES=", "LANG=ja_JP.UTF-8"};

  // A session bus that lets this process in too when it runs as root (a session bus
  // admits only its own user otherwise).
  bus_ = std::make_unique<testsupport::PrivateBus>(
      runtime, testsupport::PrivateBusOptions{.prefix = AsUser({}), .env = env_, .admitEveryUser = true});

  if (options.beforeKWin) options.beforeKWin(*this);

  std::vector<std::string> kwinEnv = env_;
  kwinEnv.push_back("LIBGL_ALWAYS_SOFTWARE=1");
  if (options.skipPermissionChecks) kwinEnv.push_back("KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1");
  kwin_ = std::make_unique<testsupport::Process>(
      AsUser({kwin, "--virtual", "--width", std::to_string(options.width), "--height", std::to_string(options.height),
              "--socket", display, "--no-lockscreen"}),
      kwinEnv, dir_.File("kwin.log"));
  const dbus::TBus bus = Connect();
  const auto log = [&] { return testsupport::LastLines(testsupport::ReadText(dir_.File("kwin.log"))); };
  // Up once it owns its name; a KWin that cannot run here ends at once.
  if (!testsupport::WaitFor([&] { return !kwin_->Running() || testsupport::NameOwned(bus.Get(), "org.kde.KWin"); }, 60s)) {
    throw std::runtime_error("KWin did not start within 60 s: " + log());
  }
  if (!kwin_->Running()) throw KWinUnavailable("KWin ended at its start: " + log());
  // ScreenShot2 comes with the effects, a moment after the name. The effect needs OpenGL:
  // compositing with anything else, KWin will never offer it.
  std::string compositing;
  if (!testsupport::WaitFor(
          [&] {
            if (!kwin_->Running() || kwin::ScreenShotVersion(bus).has_value()) return true;
            compositing = CompositingType(bus.Get());
            return !compositing.empty() && compositing != "none" && !compositing.starts_with("gl");
          },
          60s)) {
    throw std::runtime_error("KWin offered no ScreenShot2 within 60 s (compositing: " + compositing + "): " + log());
  }
  if (!kwin_->Running()) throw KWinUnavailable("KWin ended at its start: " + log());
  if (!kwin::ScreenShotVersion(bus).has_value()) {
    screenShotMissing_ = "KWin offers no ScreenShot2 here: it composites with " + compositing +
                         ", and its screenshot service needs OpenGL (KWin 6 takes it only from a GPU's render node)";
    if (options.needsScreenShot) throw KWinUnavailable(screenShotMissing_);
  }
}

KWinSession::~KWinSession() {
  window_.reset();
  kwin_.reset();
  bus_.reset();
}

std::string KWinSession::Run(const std::string& command, int* status, std::string* errors) const {
  std::string line;
  for (const auto& word : AsUser({})) line += Quote(word) + " ";
  line += "env -u DISPLAY";
  for (const auto& entry : env_) line += " " + Quote(entry);
  const std::string errorFile = dir_.File("stderr");
  const std::string out = testsupport::Run(line + " sh -c " + Quote(command) + " 2>" + Quote(errorFile), status);
  if (errors) *errors = testsupport::ReadText(errorFile);
  return out;
}

void KWinSession::OpenWindow(const std::vector<std::string>& arguments) {
  const std::string log = dir_.File("window.log");
  fs::remove(log);
  std::vector<std::string> argv{TEST_WINDOW_EXE};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  window_ = std::make_unique<testsupport::Process>(AsUser(argv), env_, log);
  if (!testsupport::WaitFor([&] { return testsupport::ReadText(log).find("activated") != std::string::npos; }, 30s)) {
    throw std::runtime_error("the test window was not activated: " + testsupport::ReadText(log));
  }
}

void KWinSession::CloseWindow() { window_.reset(); }

std::string KWinSession::WaylandDisplay() const {
  for (const std::string& entry : env_) {
    if (entry.starts_with("WAYLAND_DISPLAY=")) return entry.substr(entry.find('=') + 1);
  }
  return {};
}

dbus::TBus KWinSession::Connect() const {
  bus_->BecomeSessionBus();
  std::optional<dbus::TBus> bus = dbus::TBus::Session();
  if (!bus) throw std::runtime_error("cannot connect to the session's bus");
  return std::move(*bus);
}

}  // namespace kwintest
