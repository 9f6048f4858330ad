// Reading a program's command line and the checks it asks for.
#include "engine/system/ProgramStart.h"

#include <filesystem>
#include <iostream>
#include <system_error>

#include "engine/system/Application.h"
#include "engine/system/Resources.h"

namespace engine {

// Runs the steps of a program's start, each returning nothing to carry on or the status to exit
// with. The engine takes its flags first and the remainder stays in rest_, from which the
// program's flags are parsed. The scratch folder depends on whether a data folder was given, so
// ReadFlags comes before it.
std::optional<int> ProgramStart::ReadFlags(const std::vector<std::string>& args, const std::string& badEngineFlags,
                                           Leading leading) {
  const auto rest = Application::ApplyArguments(args);
  if (!rest) return badEngineFlags.empty() ? 2 : Stop(badEngineFlags);
  rest_ = *rest;
  // Only the parser skips the word: {"a.txt", "--x"} parses {"--x"}, while rest_ keeps both.
  const bool skipFirst = leading == Leading::OneWord && !rest_.empty() && !rest_[0].starts_with("--");
  const auto parsed = flags_.Parse(skipFirst ? std::vector<std::string>(rest_.begin() + 1, rest_.end()) : rest_);
  if (parsed.outcome == CommandLine::Outcome::Help) {
    std::cout << flags_.Help();
    return 0;
  }
  if (parsed.outcome == CommandLine::Outcome::Error) return Stop(parsed.message);
  return std::nullopt;
}

std::optional<int> ProgramStart::UseScratchDataFolder() {
  if (Application::HasDataFolderOverride()) return std::nullopt;
  scratch_ = TemporaryDataFolder::Make(program_);
  if (!scratch_) return Stop("cannot make a temporary data folder");
  return std::nullopt;
}

std::optional<int> ProgramStart::RequireResources() const {
  std::error_code ec;
  // With an error code given, a failed check does not throw but counts as missing.
  if (std::filesystem::is_directory(Resources::Root(), ec)) return std::nullopt;
  // The folder is written as paths print: quoted.
  std::cerr << program_ << ": the resources folder " << Resources::Root() << " is missing\n";
  return 2;
}

int ProgramStart::Stop(const std::string& why, int status) const {
  std::cerr << program_ << ": " << why << "\n";
  return status;
}

}  // namespace engine
