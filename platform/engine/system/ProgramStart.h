// The start every program on the engine shares: the engine's own flags (data folder, resources,
// settings), then the program's with --help, the checks a program asks for, and one line
// "<program>: <why>" on standard error for what stops it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/system/CommandLine.h"
#include "engine/system/TemporaryDataFolder.h"

namespace engine {

class ProgramStart {
 public:
  // Words of the command line the program reads itself (a level file before its flags).
  enum class Leading { None, OneWord };

  ProgramStart(std::string program, const CommandLine& flags) : program_(std::move(program)), flags_(flags) {}

  // The engine's flags, then the program's. The exit status when the program ends here: 0 after
  // printing the help, 2 after the line. `badEngineFlags` is that line for a refused engine flag;
  // empty leaves it to the engine's own log line.
  std::optional<int> ReadFlags(const std::vector<std::string>& args, const std::string& badEngineFlags = {},
                               Leading leading = Leading::None);
  // What the engine's flags left, the leading word included.
  const std::vector<std::string>& rest() const { return rest_; }

  // Tools must never write the player's own data: a fresh folder, removed at the end, unless a
  // data folder was given. The exit status when none can be made.
  std::optional<int> UseScratchDataFolder();
  // The exit status when the resources folder is missing.
  std::optional<int> RequireResources() const;

  // The line on standard error; the status to end with.
  int Stop(const std::string& why, int status = 2) const;

 private:
  std::string program_;
  const CommandLine& flags_;
  std::vector<std::string> rest_;
  std::optional<TemporaryDataFolder> scratch_;
};

}  // namespace engine
