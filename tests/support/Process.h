#pragma once
// Child processes for tests: services, servers and the programs under test, each ended
// with its object or with the test however that ends; and a shell command's output.
#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

// A child process, ended (SIGTERM, then SIGKILL) when the object goes, and by the kernel
// when this process ends without that (a crash, a kill).
class Process {
 public:
  // extraEnv: "NAME=value" entries added to (or replacing) this process's environment.
  Process(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {},
          const std::string& stdoutPath = "/dev/null");
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  pid_t Pid() const { return pid_; }
  bool Running();
  // Ends the process and waits for it.
  void Stop();

 private:
  pid_t pid_ = -1;
};

// Runs a shell command and returns its standard output (exit status in *status).
std::string Run(const std::string& command, int* status = nullptr);

// For a child forked by hand (one that needs more than Process gives):
// In the child just forked: the kernel ends it when `parent` ends in any way.
void EndWithParent(pid_t parent);
// Ends the child (SIGTERM, then SIGKILL after ten seconds) and reaps it; none for pid <= 0.
void EndChild(pid_t pid);
// The strings as exec wants them, null-terminated; they point into `strings`.
std::vector<char*> ExecArguments(std::vector<std::string>& strings);

}  // namespace testsupport
