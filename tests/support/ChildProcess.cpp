// fork + exec with an alarm set in the child: the alarm outlives exec and ends a hung program
// whatever signals it handles itself.
#include "support/ChildProcess.h"

#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace testing_support {

// Runs programs in forked children and reports how they ended. RunChild joins the child's stdout
// and stderr into one pipe, reads it to the end, then reaps the child and turns its wait status
// into a ChildRun. UnreachableByUnprivileged uses short-lived children to test beforehand whether
// paths can be reached after the same drop of rights.
std::filesystem::path BuiltProgram(const std::string& name) {
  return std::filesystem::path(GM_BINARY_DIR) / "bin" / name;
}

namespace {

constexpr gid_t kNobody = 65534;

// The user id goes last: once root is given up, the process may no longer change its groups.
bool BecomeNobody() { return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0; }

}  // namespace

std::filesystem::path UnreachableByUnprivileged(const std::vector<std::filesystem::path>& paths) {
  if (::geteuid() != 0) return {};  // the child runs as this user, who reaches them
  for (const std::filesystem::path& path : paths) {
    // The drop of rights cannot be undone, so each path is tried in a child and the test process
    // stays root.
    const pid_t pid = ::fork();
    if (pid == 0) {
      std::error_code ec;
      const int mode = std::filesystem::is_directory(path, ec) ? (R_OK | X_OK) : X_OK;
      ::_exit(BecomeNobody() && ::access(path.c_str(), mode) == 0 ? 0 : 1);
    }
    int status = 0;
    while (pid > 0 && ::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A failed fork or a probe ended by a signal also counts as unreachable.
    if (pid < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return path;
  }
  return {};
}

ChildRun RunChild(const std::filesystem::path& program, const std::vector<std::string>& args,
                  unsigned seconds, RunAs as) {
  ChildRun run;
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return run;
  std::vector<std::string> argvText{program.string()};
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // Pointers are taken only once argvText is complete, since growing it could move the strings.
  for (std::string& a : argvText) argv.push_back(a.data());
  argv.push_back(nullptr);

  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipeFds[1], STDOUT_FILENO);
    ::dup2(pipeFds[1], STDERR_FILENO);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    if (as == RunAs::Unprivileged && ::geteuid() == 0 && !BecomeNobody()) ::_exit(126);
    ::signal(SIGALRM, SIG_DFL);
    ::alarm(seconds);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  if (pid < 0) {
    ::close(pipeFds[0]);
    return run;
  }
  char buffer[4096];
  // Output is drained before waitpid; a child blocked on a full pipe would otherwise never exit.
  for (;;) {
    const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    run.output.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipeFds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  // After a signal exitCode stays -1; a run cut off by the alarm gives signal SIGALRM and timedOut
  // true.
  if (WIFSIGNALED(status)) {
    run.signal = WTERMSIG(status);
    run.timedOut = run.signal == SIGALRM;
  }
  return run;
}

}  // namespace testing_support
