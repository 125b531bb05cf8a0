/*
 * Starts a headless sway for tests and runs programs inside it. TSessionUser decides whether
 * commands run as this user or, under root, as nobody, and wraps each argv in env -i with an
 * explicit environment; Run turns that into a shell command and Start into a process. The
 * constructor writes sway's config, gives the home and runtime folders to the session user, starts
 * sway, and waits for its Wayland and IPC sockets and an answer to swaymsg. Only then does it fill
 * env_, which every later Run and Start inherits.
 */
#include "tests/support/wayland/SwaySession.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tests/support/Process.h"
#include "tests/support/WaitFor.h"
#include "tests/support/wayland/TestWindowPixels.h"

namespace waylandtest {

namespace fs = std::filesystem;

// Under root the ids become nobody's and drop is set, so every command changes user; otherwise the
// process's own ids are kept and nothing is wrapped.
TSessionUser TSessionUser::ForThisProcess() {
  TSessionUser user;
  user.uid = getuid(), user.gid = getgid();
  if (user.uid != 0) return user;
  const passwd* nobody = getpwnam("nobody");
  if (nobody == nullptr) throw std::runtime_error("the tests run as root and there is no user nobody to run sway as");
  user.drop = true;
  user.uid = nobody->pw_uid, user.gid = nobody->pw_gid;
  return user;
}

// With drop and nobody's ids U and G the result is setpriv --reuid=U --regid=G --clear-groups
// --pdeathsig TERM env -i followed by env's entries and argv; env -i clears everything inherited,
// so only env's entries reach the program.
std::vector<std::string> TSessionUser::Command(const std::vector<std::string>& argv,
                                               const std::vector<std::string>& env) const {
  std::vector<std::string> command;
  if (drop) {
    // The parent-death signal goes with the change of user: set it again, so a session
    // still ends with the test that started it.
    command = {"setpriv", "--reuid=" + std::to_string(uid), "--regid=" + std::to_string(gid), "--clear-groups",
               "--pdeathsig", "TERM"};
  }
  command.push_back("env");
  command.push_back("-i");
  command.insert(command.end(), env.begin(), env.end());
  command.insert(command.end(), argv.begin(), argv.end());
  return command;
}

// Wraps the word in single quotes and writes each quote inside as '\'' (close, escaped quote,
// reopen), so don't becomes 'don'\''t'.
std::string ShellQuote(const std::string& word) {
  std::string quoted = "'";
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

SwaySession::SwaySession(int width, int height, const std::vector<std::string>& configLines)
    : user_(TSessionUser::ForThisProcess()) {
  home_ = root_.Path() + "/home";
  runtime_ = root_.Path() + "/run";
  fs::create_directories(home_ + "/Desktop");
  fs::create_directories(runtime_);
  {
    std::ofstream config(root_.Path() + "/config");
    // The output sits at 0 0 with scale 1, so window coordinates are its pixel coordinates; the
    // caller's lines are written after these.
    config << "xwayland disable\n"
           << "output HEADLESS-1 resolution " << width << "x" << height << " position 0 0 scale 1 bg #336699 solid_color\n"
           << "default_border normal 2\n"
           << "font monospace 10\n";
    for (const std::string& line : configLines) config << line << "\n";
  }
  // The root must be traversable for the session user to reach its folders, and the runtime folder
  // is owner-only.
  chmod(root_.Path().c_str(), 0755);
  chmod(runtime_.c_str(), 0700);
  for (const std::string& path : {home_, home_ + "/Desktop", runtime_}) {
    // Each folder the session writes to must belong to its user; a failed chown throws.
    if (chown(path.c_str(), user_.uid, user_.gid) != 0) throw std::runtime_error("cannot give " + path + " to the session's user");
  }
  const std::vector<std::string> base = {"HOME=" + home_, "XDG_RUNTIME_DIR=" + runtime_, "PATH=/usr/bin:/bin",
                                         "LANG=C.UTF-8"};
  std::vector<std::string> swayEnv = base;
  // Headless backend, software renderer, no input devices and one output, the one the config names
  // HEADLESS-1.
  swayEnv.insert(swayEnv.end(), {"WLR_BACKENDS=headless", "WLR_RENDERER=pixman", "WLR_LIBINPUT_NO_DEVICES=1",
                                 "WLR_HEADLESS_OUTPUTS=1"});
  // The environment travels inside the command through env -i, so the Process itself gets an empty
  // one.
  sway_ = std::make_unique<testsupport::Process>(
      user_.Command({"sway", "-c", root_.Path() + "/config"}, swayEnv), std::vector<std::string>{},
      root_.Path() + "/sway.log");

  // Ready when both its sockets are there and it answers.
  std::string display, ipc;
  // Takes the wayland-* entry that is not a .lock file and the sway-ipc.* socket; values found on
  // an earlier poll are kept, so both may turn up on different polls.
  const bool up = testsupport::WaitFor([&] {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(runtime_, error)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("wayland-", 0) == 0 && name.find(".lock") == std::string::npos) display = name;
      if (name.rfind("sway-ipc.", 0) == 0) ipc = entry.path().string();
    }
    return !display.empty() && !ipc.empty();
  });
  if (!up) throw std::runtime_error("sway did not start; its log is " + root_.Path() + "/sway.log");
  // env_ is filled only now, because Run takes its environment from it and the check below must
  // reach this sway.
  env_ = base;
  env_.insert(env_.end(), {"WAYLAND_DISPLAY=" + display, "SWAYSOCK=" + ipc, "XDG_SESSION_TYPE=wayland"});
  display_ = display;
  socket_ = ipc;
  // The sockets existing is not enough: swaymsg get_version must exit 0 before the session counts
  // as up.
  if (!testsupport::WaitFor([&] {
        int status = -1;
        Run({"swaymsg", "-t", "get_version"}, &status);
        return status == 0;
      })) {
    throw std::runtime_error("sway does not answer on " + ipc);
  }
}

// The test window goes before sway, the compositor it runs in.
SwaySession::~SwaySession() {
  window_.reset();
  sway_.reset();
}

// Every word is shell-quoted and stderr is discarded; extraEnv is added after env_.
std::string SwaySession::Run(const std::vector<std::string>& argv, int* status,
                             const std::vector<std::string>& extraEnv) const {
  std::vector<std::string> env = env_;
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  std::string command;
  for (const std::string& word : user_.Command(argv, env)) command += ShellQuote(word) + " ";
  return testsupport::Run(command + "2>/dev/null", status);
}

std::unique_ptr<testsupport::Process> SwaySession::Start(const std::vector<std::string>& argv, const std::string& stdoutPath,
                                                   const std::vector<std::string>& extraEnv) const {
  std::vector<std::string> env = env_;
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  return std::make_unique<testsupport::Process>(user_.Command(argv, env), std::vector<std::string>{}, stdoutPath);
}

// -r asks for raw output; an empty payload is left off rather than passed as an empty word.
std::string SwaySession::Message(const std::string& type, const std::string& payload) const {
  std::vector<std::string> argv = {"swaymsg", "-r", "-t", type};
  if (!payload.empty()) argv.push_back(payload);
  return Run(argv);
}

void SwaySession::OpenWindow(const std::vector<std::string>& arguments) { window_ = OpenAnotherWindow(arguments); }

// Each window logs to its own numbered file (window-1.log, window-2.log, …), read whole on each
// poll until the activated line appears; on timeout the log's text goes into the error.
std::unique_ptr<testsupport::Process> SwaySession::OpenAnotherWindow(const std::vector<std::string>& arguments) {
  const std::string log = root_.Path() + "/window-" + std::to_string(++windows_) + ".log";
  std::vector<std::string> argv{TEST_WINDOW_EXE};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::unique_ptr<testsupport::Process> window = Start(argv, log);
  const auto output = [&] {
    std::ifstream in(log);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  if (!testsupport::WaitFor([&] { return output().find(testwindow::ActivatedLine) != std::string::npos; })) {
    throw std::runtime_error("the test window was not activated: " + output());
  }
  return window;
}

// Only the display, session type, IPC socket and runtime folder are set; the bus and home are not.
road::TSessionEnvironment SwaySession::Environment() const {
  road::TSessionEnvironment environment;
  environment.Set("WAYLAND_DISPLAY", display_.c_str());
  environment.Set("XDG_SESSION_TYPE", "wayland");
  environment.Set("SWAYSOCK", socket_.c_str());
  environment.Set("XDG_RUNTIME_DIR", runtime_.c_str());
  return environment;
}

}  // namespace waylandtest
