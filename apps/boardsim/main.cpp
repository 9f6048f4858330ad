// boardsim: builds a level's boards, plays swaps on virtual time until the boards settle and
// prints the boards, targets and moves as one JSON object.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/system/Application.h"
#include "engine/system/CommandLine.h"
#include "engine/system/TemporaryDataFolder.h"
#include "tools/boardsim/BoardSimulator.h"
#include "online/core/NakamaConfig.h"

namespace {

// 16u << 20 is 16,777,216 bytes. The level is read whole into memory, so ReadLevel checks its size
// first; a file of exactly this size still passes.
constexpr std::uintmax_t kMaxLevelBytes = 16u << 20;

// An optional stays empty when its flag was not given, which is how main knows to fall back to a
// default. Swaps keep their command-line order and are played in it.
struct Flags {
  std::optional<int64_t> seed;
  std::optional<int64_t> board;
  std::optional<int64_t> framesMax;
  std::vector<game::BoardSimulator::Swap> swaps;
};

// The command line holds the addresses of f's fields and a lambda that refers to f, so f must stay
// alive and in place until Parse has run.
engine::CommandLine MakeCommandLine(Flags& f) {
  engine::CommandLine cl("boardsim LEVEL_FILE",
                         "Builds a level's boards, plays swaps until the boards settle and prints "
                         "them as JSON. It runs the board rules with drops, refills, obstacles, "
                         "targets, the skill gauge, skills and the end-of-level bonus; it does not "
                         "run the level screens (level start, target notice, win and lose), "
                         "boosters, tutorials, drawing or sound.");
  cl.AddInteger("seed", "N", "seed of the random draws (default 0)", &f.seed, 0, UINT32_MAX);
  cl.AddInteger("board", "I", "index of the board the swaps are played on (default 0)", &f.board,
                0, INT32_MAX);
  cl.AddValue("swap", "R1,C1,R2,C2",
              "drag the piece at row R1, column C1 onto its neighbour R2, C2 (row 0 at the "
              "bottom); may be repeated",
              [&f](std::string_view value) -> std::optional<std::string> {
                // Only the form of the text is checked here, since no board exists yet; main
                // checks each swap against the built board with CheckSwap. For example, 0,1,0,2
                // drags the piece in the bottom row from column 1 to column 2.
                const auto swap = game::BoardSimulator::ParseSwap(value);
                if (!swap) return "expected four whole numbers R1,C1,R2,C2, got '" + std::string(value) + "'";
                f.swaps.push_back(*swap);
                return std::nullopt;
              });
  cl.AddInteger("frames-max", "N", "stop after N frames in all, unsettled (default 36000)",
                &f.framesMax, 0, INT64_MAX);
  // These two are listed for the help text. ApplyArguments takes them out of the arguments before
  // Parse sees the rest.
  cl.AddListed("resources", "DIR", "folder of the game's content (default: beside the binary, "
                                   "else the source tree)");
  cl.AddListed("data-dir", "DIR", "folder of the saved data (default: a fresh temporary folder, "
                                  "removed at the end)");
  return cl;
}

// Reasons go to standard error so that standard output carries only the JSON or the help. The
// status is returned, not exited with, so main's locals are still destroyed.
int Fail(const std::string& reason) {
  std::cerr << "boardsim: " << reason << "\n";
  return 2;
}

// Returns the file's bytes unchanged, or nothing with the reason in `error`. An empty file gives
// an empty string, which counts as read.
std::optional<std::string> ReadLevel(const std::string& path, std::string& error) {
  std::error_code ec;
  // With an error code given, this answers false for a missing path instead of throwing. It also
  // turns away folders and pipes.
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = "cannot read the level file " + path;
    return std::nullopt;
  }
  // The left side of || runs first, so ec is already set by file_size when it is tested.
  if (std::filesystem::file_size(path, ec) > kMaxLevelBytes || ec) {
    error = "the level file " + path + " is too large";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that could not be opened has its fail bit set without the end-of-file bit, and is
  // refused here.
  if (!in && !in.eof()) {
    error = "cannot read the level file " + path;
    return std::nullopt;
  }
  return text;
}

}  // namespace

// Ends with 0 after the help or a report and with 2 when input or setup is refused. A run that
// stops unsettled still prints its report and ends with 0.
int main(int argc, char** argv) {
  const std::vector<std::string> all(argv + 1, argv + argc);
  // A won level stamps the record with the build's version, as the game does.
  engine::Application::SetVersion(game::NakamaConfig::GetDefault().ClientVersion);
  Flags flags;
  const engine::CommandLine commandLine = MakeCommandLine(flags);
  // The engine takes --resources and --data-dir; it logs what is wrong with them.
  const auto engineRest = engine::Application::ApplyArguments(all);
  if (!engineRest) return Fail("bad --resources or --data-dir (see --help)");
  const std::vector<std::string>& args = *engineRest;
  // A won level writes the save: never the player's own unless asked for.
  std::optional<engine::TemporaryDataFolder> scratch;
  // Asked after ApplyArguments, which is what takes in --data-dir. `scratch` is declared outside
  // this block so that the folder lasts until main returns.
  if (!engine::Application::HasDataFolderOverride()) {
    scratch = engine::TemporaryDataFolder::Make("boardsim");
    if (!scratch) return Fail("cannot make a temporary data folder");
  }
  // The level file must come first, and Parse is given only what follows it. With `a.json --seed
  // 7` it sees `--seed 7`; with `--help` alone nothing is cut off.
  const auto parsed = commandLine.Parse(args.empty() || args[0].starts_with("--")
                                            ? args
                                            : std::vector<std::string>(args.begin() + 1, args.end()));
  if (parsed.outcome == engine::CommandLine::Outcome::Help) {
    std::cout << commandLine.Help();
    return 0;
  }
  if (parsed.outcome == engine::CommandLine::Outcome::Error) return Fail(parsed.message);
  // Tested after the parse, so that --help and flag errors are answered even without a level file.
  if (args.empty() || args[0].starts_with("--")) return Fail("missing LEVEL_FILE (see --help)");

  std::string error;
  const std::optional<std::string> text = ReadLevel(args[0], error);
  if (!text) return Fail(error);

  game::BoardSimulator sim;
  if (flags.framesMax) sim.framesMax = *flags.framesMax;
  const auto seed = static_cast<uint32_t>(flags.seed.value_or(0));
  if (auto refused = sim.Build(*text, args[0], seed, static_cast<int>(flags.board.value_or(0)))) {
    return Fail(*refused);
  }
  // Every swap is checked before the first one is played, so a bad one ends the run without a
  // report.
  for (const auto& swap : flags.swaps) {
    if (auto bad = sim.CheckSwap(swap)) return Fail(*bad);
  }
  // The new board must come to rest before the first swap, and again after each one. Once Settle
  // returns false the remaining swaps are left unplayed, and the report shows the boards as they
  // stand.
  if (sim.Settle()) {
    for (const auto& swap : flags.swaps) {
      sim.PlaySwap(swap);
      if (!sim.Settle()) break;
    }
  }
  std::cout << sim.Report().dump() << "\n";
  return 0;
}
