// posix_spawnp with a pipe on standard output: an argument vector reaches the program unchanged.
#include "engine/system/Process.h"

#ifdef GM_DEV_BUILD

#include <cerrno>
#include <cstring>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs one child to its end in a fixed order: make the pipe, spawn with the write end as standard
// output, drain the read end to end of file, then reap. Waiting before draining could hang, since
// a child blocked on a full pipe never exits. The child gets the environment held here.
extern char** environ;

namespace engine {
namespace {

struct Pipe {
  int fds[2] = {-1, -1};
  ~Pipe() {
    for (int fd : fds) {
      if (fd >= 0) ::close(fd);
    }
  }
  // Setting -1 keeps the destructor from closing the same number again after the system may have
  // reused it.
  void Close(int i) {
    if (fds[i] >= 0) ::close(fds[i]);
    fds[i] = -1;
  }
};

}  // namespace

ProcessResult Process::Run(const std::string& program, const std::vector<std::string>& arguments) {
  ProcessResult result;
  if (program.empty()) {
    result.error = "no program given";
    return result;
  }
  Pipe out;
  if (::pipe(out.fds) != 0) {
    result.error = std::string("cannot create a pipe: ") + std::strerror(errno);
    return result;
  }

  std::vector<std::string> argvText;
  argvText.reserve(arguments.size() + 1);
  argvText.push_back(program);
  argvText.insert(argvText.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers refer into argvText, so it must be complete before this loop; a later push_back
  // could move the strings.
  for (std::string& arg : argvText) argv.push_back(arg.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out.fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out.fds[0]);
  posix_spawn_file_actions_addclose(&actions, out.fds[1]);
  pid_t pid = -1;
  const int spawned = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // Reading reports end of file only when no write end is open, the parent's own copy included.
  out.Close(1);
  if (spawned != 0) {
    // posix_spawnp returns the error number itself, so errno is not consulted.
    result.error = "cannot start " + program + ": " + std::strerror(spawned);
    return result;
  }
  result.started = true;

  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(out.fds[0], buffer, sizeof buffer);
    if (n > 0) {
      result.output.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  out.Close(0);

  int status = 0;
  pid_t waited = -1;
  do {
    waited = ::waitpid(pid, &status, 0);
  } while (waited < 0 && errno == EINTR);
  if (waited == pid && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

}  // namespace engine

#endif  // GM_DEV_BUILD
