// Starting an external program with its standard output captured; development builds only.
#pragma once

#ifdef GM_DEV_BUILD

#include <string>
#include <vector>

namespace engine {

struct ProcessResult {
  bool started = false;  // false when the program could not be started (error says why)
  int exitCode = -1;     // the exit status; -1 when it ended by a signal or never started
  std::string output;    // everything it wrote to standard output
  std::string error;
};

class Process {
 public:
  // Runs program (looked up on PATH when it has no "/") with exactly these arguments, each
  // passed as one argument: no shell, so blanks, quotes and semicolons in them stay literal.
  // Reads the whole output, then waits for the program to end. Blocking.
  static ProcessResult Run(const std::string& program, const std::vector<std::string>& arguments);
};

}  // namespace engine

#endif  // GM_DEV_BUILD
