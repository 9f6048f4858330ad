/*
 * Starts Xvfb as a child process and learns its display number through a pipe. The constructor
 * blocks until the number and its newline arrive, the pipe closes or the time runs out; it then
 * leaves either a display name or a reason, not both. A child that gave no name is reaped at once,
 * killed first if still running, so the destructor only has to stop a working server.
 */
#include "support/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <string>

namespace testing_support {

VirtualDisplay::VirtualDisplay(int width, int height, int seconds) {
  int fds[2];
  if (pipe(fds) != 0) {
    whyNot_ = "no pipe for Xvfb";
    return;
  }
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  const std::string fd = std::to_string(fds[1]);
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    // Its own process group, so a test that is cut short leaves no server behind its children.
    setpgid(0, 0);
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
    }
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
           "-nolisten", "unix-abstract", static_cast<char*>(nullptr));
    // Reached only when exec fails; 127 is the status checked below. _exit skips the exit handlers
    // copied from the test program.
    _exit(127);
  }
  // While the parent held its write end open, read would not report the end of the pipe if Xvfb
  // died.
  close(fds[1]);
  if (pid_ < 0) {
    close(fds[0]);
    whyNot_ = "could not fork for Xvfb";
    return;
  }
  // Xvfb writes the display number and a newline once it takes connections.
  std::string got;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (got.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[32];
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  std::string digits;
  for (char c : got) {
    if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
  }
  // Without the newline the number may be cut short: "1" could be the start of "12".
  if (got.find('\n') != std::string::npos && !digits.empty()) {
    name_ = ":" + digits;
    return;
  }
  int status = 0;
  const bool ended = waitpid(pid_, &status, WNOHANG) == pid_;
  if (ended && WIFEXITED(status) && WEXITSTATUS(status) == 127) {
    whyNot_ = "Xvfb is not installed (scripts/setup installs the xvfb package)";
  } else {
    whyNot_ = ended ? "Xvfb stopped before it took connections" : "Xvfb did not say its display in time";
  }
  if (!ended) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
  }
  pid_ = -1;
}

VirtualDisplay::~VirtualDisplay() {
  // kill with -1 would signal every process it may reach, so a failed start must stop here.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
}

}  // namespace testing_support
