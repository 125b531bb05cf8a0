/*
 * Forks children that end with their Process object, or with this process through the parent-death
 * signal, and runs shell commands through popen. Arguments and the merged environment are turned
 * into exec arrays before the fork, so the child only sets its signal, redirects its output and
 * execs.
 */
#include "tests/support/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "tests/support/WaitFor.h"

extern char** environ;

namespace testsupport {

namespace {

// Inherited entries whose name an extra entry uses are dropped and the extras are appended:
// PATH=/bin in environ with extra PATH=/x leaves only PATH=/x.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    const std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const auto& x : extra) replaced = replaced || x.substr(0, x.find('=')) == name;
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

bool WaitExited(pid_t pid, std::chrono::milliseconds timeout) {
  return WaitFor([&] { return waitpid(pid, nullptr, WNOHANG) == pid; }, timeout, std::chrono::milliseconds(20));
}

}  // namespace

std::vector<char*> ExecArguments(std::vector<std::string>& strings) {
  std::vector<char*> out;
  // The pointers are valid only while the strings live unchanged, so args and env must outlive the
  // exec.
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

void EndChild(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  if (!WaitExited(pid, std::chrono::seconds(10))) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
}

// The kernel sends the child SIGTERM when the test or benchmark that started it ends in
// any way (returns, fails, crashes or is killed), so no server or helper outlives its run.
// The setting survives exec.
void EndWithParent(pid_t parent) {
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != parent) _exit(127);  // the parent ended before the setting took
}

Process::Process(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                 const std::string& stdoutPath) {
  std::vector<std::string> args = argv;
  std::vector<std::string> env = MergedEnvironment(extraEnv);
  auto argp = ExecArguments(args);
  auto envp = ExecArguments(env);
  // The parent's pid is taken before fork so the child can tell whether it was orphaned before the
  // signal setting took.
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    EndWithParent(parent);
    // If the output file cannot be opened, the child keeps the parent's stdout and stderr.
    const int out = open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
      dup2(out, 1);
      dup2(out, 2);
    }
    execvpe(argp[0], argp.data(), envp.data());
    // Reached only when exec failed, exiting with 127.
    _exit(127);
  }
}

Process::~Process() { Stop(); }

bool Process::Running() {
  if (pid_ <= 0) return false;
  // Any other result means the child was reaped or cannot be waited on, and pid_ is cleared so
  // Stop never signals a pid the system may reuse.
  if (waitpid(pid_, nullptr, WNOHANG) == 0) return true;
  pid_ = -1;  // reaped: nothing left to stop
  return false;
}

void Process::Stop() {
  // EndChild ignores pid_ <= 0, so Stop after Stop, or after Running saw the exit, does nothing.
  EndChild(pid_);
  pid_ = -1;
}

std::string Run(const std::string& command, int* status) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    if (status) *status = -1;
    return output;
  }
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  const int rc = pclose(pipe);
  // The status is -1 when the command was ended by a signal or popen failed.
  if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return output;
}

}  // namespace testsupport
