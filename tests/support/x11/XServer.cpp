/*
 * Starts Xvfb in a forked child with -displayfd, so the server picks its own display number and
 * writes it to a pipe. The parent reads that number and keeps ":N" as the display name. The
 * constructor returns only once the number has arrived, and throws otherwise. The destructor ends
 * the child through EndChild.
 */
#include "tests/support/x11/XServer.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "tests/support/Process.h"

namespace xtest {

using testsupport::EndChild;
using testsupport::EndWithParent;

XServer::XServer(const XServerOptions& options) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    EndWithParent(parent);
    close(fds[0]);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    const std::string screen =
        std::to_string(options.width) + "x" + std::to_string(options.height) + "x" + std::to_string(options.depth);
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp",
                                     "-noreset", "-br"};
    if (!options.sharedMemory) args.insert(args.end(), {"-extension", "MIT-SHM"});
    auto argp = testsupport::ExecArguments(args);
    execvp("Xvfb", argp.data());
    _exit(127);
  }
  // The parent closes its copy of the write end. If the exec fails and the child exits with 127,
  // read then sees end of file at once instead of waiting out the 60 seconds.
  close(fds[1]);
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    if (poll(&p, 1, 200) > 0) {
      char buffer[32];
      const ssize_t n = read(fds[0], buffer, sizeof buffer);
      if (n <= 0) break;
      number.append(buffer, static_cast<std::size_t>(n));
      if (number.find('\n') != std::string::npos) break;
    }
  }
  close(fds[0]);
  while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
  // Trailing newlines and spaces are stripped, so "12\n" gives ":12". If nothing was read there is
  // no server, so the child is ended before throwing.
  if (number.empty()) {
    EndChild(pid_);
    throw std::runtime_error("Xvfb did not start");
  }
  display_ = ":" + number;
}

XServer::~XServer() { EndChild(pid_); }

}  // namespace xtest
