// Test helper: runs a program as a child process with a time limit, so a hang fails the test
// instead of stopping the suite; its output is collected.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// Whom the child runs as: the test's own user, or (when the test runs as root) nobody, for
// cases that root's rights would hide, such as a read-only folder.
enum class RunAs { Self, Unprivileged };

struct ChildRun {
  int exitCode = -1;    // -1 when the child did not exit by itself
  int signal = 0;       // the signal that ended it, 0 if none
  bool timedOut = false;
  std::string output;   // stdout and stderr together
};

// The program built into the build folder's bin/.
std::filesystem::path BuiltProgram(const std::string& name);

// The first of the paths that a child run as RunAs::Unprivileged cannot reach (a folder read and
// entered, a program run), or empty when it reaches them all.
std::filesystem::path UnreachableByUnprivileged(const std::vector<std::filesystem::path>& paths);

// Runs `program args...`; a child still running after `seconds` is ended by SIGALRM.
ChildRun RunChild(const std::filesystem::path& program, const std::vector<std::string>& args,
                  unsigned seconds, RunAs as = RunAs::Self);

}  // namespace testing_support
