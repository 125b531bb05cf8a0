#pragma once
// A headless sway for tests, as an unprivileged user when the tests run as root (sway
// refuses root): its own home and runtime folder, no Xwayland, pixman rendering, ended
// with the object, the native test window with it. Programs run in the session get a clean environment naming only it.
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/road/SessionEnvironment.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

namespace waylandtest {

// The user a compositor session runs as: this one, or nobody when this one is root.
struct TSessionUser {
  bool drop = false;
  uid_t uid = 0;
  gid_t gid = 0;
  static TSessionUser ForThisProcess();
  // argv prefixed so it runs as the user, with exactly the environment given.
  std::vector<std::string> Command(const std::vector<std::string>& argv, const std::vector<std::string>& env) const;
};

// Quotes a word for the shell.
std::string ShellQuote(const std::string& word);

class SwaySession {
 public:
  // One output of width x height at scale 1; configLines are added to sway's config.
  SwaySession(int width, int height, const std::vector<std::string>& configLines = {});
  ~SwaySession();
  SwaySession(const SwaySession&) = delete;
  SwaySession& operator=(const SwaySession&) = delete;

  // The session's environment: HOME, XDG_RUNTIME_DIR, WAYLAND_DISPLAY, SWAYSOCK, ...
  const std::vector<std::string>& Env() const { return env_; }
  const std::string& Home() const { return home_; }
  // Runs argv in the session as its user and returns its standard output (status in *status).
  std::string Run(const std::vector<std::string>& argv, int* status = nullptr,
                  const std::vector<std::string>& extraEnv = {}) const;
  // Starts a program in the session; it ends with the returned object.
  std::unique_ptr<testsupport::Process> Start(const std::vector<std::string>& argv, const std::string& stdoutPath = "/dev/null",
                                        const std::vector<std::string>& extraEnv = {}) const;
  // The session as a program in it sees it (the strings are the session's); this
  // process's XDG_RUNTIME_DIR is set to the session's, where libwayland finds the display.
  road::TSessionEnvironment Environment() const;
  // swaymsg -t TYPE [payload] through the session's socket.
  std::string Message(const std::string& type, const std::string& payload = "") const;

  // Opens the native test window (with its arguments) and waits until sway gives it the
  // focus; it closes with the session.
  void OpenWindow(const std::vector<std::string>& arguments = {});
  // Opens one more test window, focused as OpenWindow's; it closes with the returned object.
  std::unique_ptr<testsupport::Process> OpenAnotherWindow(const std::vector<std::string>& arguments = {});

 private:
  testsupport::TempDir root_;
  TSessionUser user_;
  std::string home_, runtime_, display_, socket_;
  std::vector<std::string> env_;
  std::unique_ptr<testsupport::Process> sway_;
  std::unique_ptr<testsupport::Process> window_;
  int windows_ = 0;
};

}  // namespace waylandtest
