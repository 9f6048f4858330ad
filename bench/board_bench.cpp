// Board benchmarks on the shipped levels, headless on 1/60 s virtual frames: building a level,
// one accepted move (a swap the rules take, found as a player finds one), an idle frame, and
// the CPU part of saving a first-start record. Boards are built outside the timed loops, and
// the game's log lines are counted, not printed.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "board/Board.h"
#include "core/record/FileIOHelper.h"
#include "core/record/UserDataManager.h"
#include "engine/system/Application.h"
#include "engine/system/Debug.h"
#include "engine/system/Resources.h"
#include "engine/objects/Runtime.h"
#include "engine/system/TemporaryDataFolder.h"
#include "tools/boardsim/BoardSimulator.h"
#include "level/GameLogic/GameLogic.h"
#include "online/core/NakamaConfig.h"

namespace {

namespace fs = std::filesystem;
using game::BoardSimulator;

// The engine's own root when it finds the shipped content from the binary; else the source tree.
const fs::path& ContentRoot() {
  static const fs::path root = [] {
    std::error_code ec;
    const fs::path found = engine::Resources::Root();
    if (fs::is_directory(found / "Levels", ec)) return found;
    return fs::path(GM_SOURCE_DIR) / "resources";
  }();
  return root;
}

const std::vector<std::string>& ShippedLevels() {
  static const std::vector<std::string> levels = [] {
    std::vector<std::string> out;
    for (int n = 1;; ++n) {
      std::ifstream in(ContentRoot() / "Levels" / ("Level_" + std::to_string(n) + ".txt"),
                       std::ios::binary);
      if (!in) break;
      out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return out;
  }();
  return levels;
}

int LevelCount() { return static_cast<int>(ShippedLevels().size()); }

// Console output off for the whole run; lines logged while a benchmark runs are counted.
class LogCounter {
 public:
  LogCounter() {
    engine::Debug::SetConsoleOutput(engine::ConsoleOutput::Off);
    token_ = engine::Debug::AddLogListener(
        [this](const std::string&, const std::string&, engine::LogType) { ++lines_; });
  }
  ~LogCounter() { engine::Debug::RemoveLogListener(token_); }
  int64_t lines() const { return lines_; }

 private:
  int token_ = 0;
  int64_t lines_ = 0;
};

// How a move is played out: the board's own rules until nothing moves, or as the game plays
// it, with the level controller's end of move (clouds, chests, belts, fish, the next area or
// map, reshuffles) until the player's turn comes back.
enum class EndOfMove { Off, On };

// Builds a level and lets it settle; the level's text, or an error for SkipWithError.
std::optional<std::string> BuildSettled(BoardSimulator& sim, int level, uint32_t seed,
                                        EndOfMove end = EndOfMove::Off) {
  engine::Resources::SetRoot(ContentRoot());
  sim.stepMoves = end == EndOfMove::On;
  if (auto error = sim.Build(ShippedLevels()[static_cast<std::size_t>(level)], "level", seed, 0)) {
    return error;
  }
  if (!sim.Settle()) return std::string("the level did not settle");
  return std::nullopt;
}

// The timed parts of a move are kept out of line, so that a profiler can count them alone
// (valgrind --tool=callgrind --toggle-collect='*PlayOut*' --toggle-collect='*ChooseSwap*').

// Steps frames until nothing moves, is posted or scheduled (with the end of move: until the
// player's turn, or the level is over and still); the frames it took.
[[gnu::noinline]] int64_t PlayOut(BoardSimulator& sim, EndOfMove end) {
  int64_t frames = 0;
  const auto done = [&] {
    if (end == EndOfMove::Off) return !sim.Busy();
    const game::GameLogic* logic = sim.logic();
    if (sim.AwaitsMove()) return true;
    const bool over = logic == nullptr || logic->isFinish || logic->TotleMoveCount() >= logic->levelData.move;
    return over && !sim.Busy();
  };
  do {
    sim.Step();
    ++frames;
  } while (!done() && frames < BoardSimulator::kDefaultFramesMax);
  return frames;
}

// As a player scans the board: one of the moves the rules take, from a rotating start; none
// when the level is over or out of moves, or no swap is left.
[[gnu::noinline]] std::optional<BoardSimulator::Move> ChooseSwap(const BoardSimulator& sim, int start) {
  const game::GameLogic* logic = sim.logic();
  if (logic == nullptr || sim.currentBoard() == nullptr || logic->isFinish || logic->isFinishing ||
      logic->TotleMoveCount() + 1 >= logic->levelData.move) {
    return std::nullopt;
  }
  const std::vector<BoardSimulator::Move> moves = sim.AcceptedMoves();
  if (moves.empty()) return std::nullopt;
  return moves[static_cast<std::size_t>(start) % moves.size()];
}

// The shipped level named by the benchmark's argument, labelled; none (the run skipped) past
// the last one.
std::optional<int> ChosenLevel(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  if (level >= LevelCount()) {
    state.SkipWithError("no such shipped level");
    return std::nullopt;
  }
  state.SetLabel("Level_" + std::to_string(level + 1));
  return level;
}

// (1) Building each shipped level: parse, boards and pieces, up to the first frame.
void BM_BuildLevel(benchmark::State& state) {
  const std::optional<int> chosen = ChosenLevel(state);
  if (!chosen) return;
  const int level = *chosen;
  engine::Resources::SetRoot(ContentRoot());
  const std::string& text = ShippedLevels()[static_cast<std::size_t>(level)];
  LogCounter log;
  BoardSimulator sim;
  uint32_t seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    engine::Runtime::Reset();  // the last board goes outside the clock
    state.ResumeTiming();
    if (auto error = sim.Build(text, "level", seed++, 0)) {
      state.SkipWithError(error->c_str());
      break;
    }
    engine::Runtime::Step(BoardSimulator::kFrameTime);
  }
  state.counters["log_lines"] = static_cast<double>(log.lines());
}

// (2) One accepted move: find a swap the rules take, play it and step until the board is
// still (with the end of move: until the player's turn is back, as the game plays it). When
// the level ends or no swap is left, a fresh board is built with the clock paused.
void AcceptedMove(benchmark::State& state, EndOfMove end) {
  const std::optional<int> chosen = ChosenLevel(state);
  if (!chosen) return;
  const int level = *chosen;
  LogCounter log;
  BoardSimulator sim;
  uint32_t seed = 1;
  if (auto error = BuildSettled(sim, level, seed, end)) {
    state.SkipWithError(error->c_str());
    return;
  }
  int64_t moves = 0;
  int64_t refused = 0;
  int64_t frames = 0;
  int64_t rebuilds = 0;
  int start = 0;
  for (auto _ : state) {
    const std::optional<BoardSimulator::Move> swap = ChooseSwap(sim, start);
    if (!swap) {
      state.PauseTiming();
      ++rebuilds;
      if (auto error = BuildSettled(sim, level, ++seed, end)) {
        state.SkipWithError(error->c_str());
        break;
      }
      state.ResumeTiming();
      continue;
    }
    start += 7;
    const int32_t before = sim.logic()->TotleMoveCount();
    sim.PlayMove(*swap);
    frames += PlayOut(sim, end);
    if (sim.logic() != nullptr && sim.logic()->TotleMoveCount() > before) {
      ++moves;
    } else {
      ++refused;
    }
  }
  state.counters["moves/s"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
  state.counters["frames/move"] = moves > 0 ? static_cast<double>(frames) / static_cast<double>(moves) : 0.0;
  state.counters["refused"] = static_cast<double>(refused);
  state.counters["rebuilds"] = static_cast<double>(rebuilds);
  state.counters["log_lines"] = static_cast<double>(log.lines());
}

void BM_AcceptedMove(benchmark::State& state) { AcceptedMove(state, EndOfMove::Off); }
void BM_AcceptedMovePlayed(benchmark::State& state) { AcceptedMove(state, EndOfMove::On); }

// (3) An idle frame of each level: built and settled outside the loop, nothing played.
void BM_IdleFrame(benchmark::State& state) {
  const std::optional<int> chosen = ChosenLevel(state);
  if (!chosen) return;
  const int level = *chosen;
  LogCounter log;
  BoardSimulator sim;
  if (auto error = BuildSettled(sim, level, 1)) {
    state.SkipWithError(error->c_str());
    return;
  }
  const int64_t linesBefore = log.lines();
  for (auto _ : state) engine::Runtime::Step(BoardSimulator::kFrameTime);
  state.counters["log_lines"] = static_cast<double>(log.lines() - linesBefore);
}

// (4) The CPU part of a save of a first-start record: serialise and encrypt, no disk.
void BM_SaveFirstStartRecord(benchmark::State& state) {
  LogCounter log;
  engine::Runtime::Reset();
  engine::Resources::SetRoot(ContentRoot());
  std::error_code ec;
  const fs::path folder = fs::temp_directory_path(ec) / ("gildmere-bench-" + std::to_string(::getpid()));
  fs::create_directories(folder, ec);
  engine::Application::SetPersistentDataPath(folder);
  game::UserDataManager::Reset();
  game::UserDataManager& manager = game::UserDataManager::Instance();
  manager.Load();  // no save yet: a first-start record
  manager.WaitForSaves();
  const game::UserData record = manager.userData();
  const game::FileIOHelper& files = game::FileIOHelper::Instance();
  const int64_t linesBefore = log.lines();
  int64_t bytes = 0;
  for (auto _ : state) {
    // What a save does on the calling thread; the disk is the background writer's.
    const std::string sealed = files.Seal(record);
    benchmark::DoNotOptimize(sealed.data());
    bytes += static_cast<int64_t>(sealed.size());
  }
  state.SetBytesProcessed(bytes);
  state.counters["log_lines"] = static_cast<double>(log.lines() - linesBefore);
  game::UserDataManager::Reset();
  engine::Runtime::Reset();
  fs::remove_all(folder, ec);
}

void Levels(benchmark::internal::Benchmark* b) {
  // Every shipped level; with none found, one run reports the error.
  b->DenseRange(0, std::max(0, LevelCount() - 1));
}

BENCHMARK(BM_BuildLevel)->Apply(Levels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AcceptedMove)->Apply(Levels)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AcceptedMovePlayed)->Apply(Levels)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleFrame)->Apply(Levels)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveFirstStartRecord)->Unit(benchmark::kMicrosecond);

}  // namespace

// Like gildmere: --resources DIR and --data-dir DIR, the rest for the benchmark library. Without
// --data-dir the run keeps its data in a fresh temporary folder, never the player's.
// --moves N adds BM_AcceptedMoveFixed: exactly N iterations per level (moves and the rebuilds
// between them), the same moves every run, so that instruction counts (valgrind
// --tool=callgrind) compare between builds.
int main(int argc, char** argv) {
  const std::vector<std::string> all(argv + 1, argv + argc);
  engine::Application::SetVersion(game::NakamaConfig::GetDefault().ClientVersion);
  const auto rest = engine::Application::ApplyArguments(all);
  if (!rest) return 2;
  std::optional<engine::TemporaryDataFolder> scratch;
  if (!engine::Application::HasDataFolderOverride()) {
    scratch = engine::TemporaryDataFolder::Make("board_bench");
    if (!scratch) return 2;
  }
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < rest->size(); ++i) {
    const std::string& arg = (*rest)[i];
    if (arg == "--moves" && i + 1 < rest->size()) {
      const int64_t moves = std::strtoll((*rest)[++i].c_str(), nullptr, 10);
      if (moves <= 0) return 2;
      benchmark::RegisterBenchmark("BM_AcceptedMoveFixed", BM_AcceptedMove)
          ->Apply(Levels)
          ->Iterations(moves)
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark("BM_AcceptedMovePlayedFixed", BM_AcceptedMovePlayed)
          ->Apply(Levels)
          ->Iterations(moves)
          ->Unit(benchmark::kMicrosecond);
      continue;
    }
    kept.push_back(arg);
  }
  std::vector<char*> args{argv[0]};
  for (std::string& arg : kept) args.push_back(arg.data());
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
