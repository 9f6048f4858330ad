// Board benchmark: seeded random swaps on the shipped levels, each resolved to a settled board on
// 1/60 s virtual frames with the render queue played; reports moves and frames per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/Cell.h"
#include "board/Element.h"
#include "core/UpdateManager.h"
#include "engine/Application.h"
#include "engine/Resources.h"
#include "engine/TemporaryDataFolder.h"
#include "level/BoardSimulator.h"
#include "levelui/GameSceneUIManager.h"
#include "online/core/NakamaConfig.h"

namespace {

std::vector<std::string> ShippedLevels() {
  std::vector<std::string> levels;
  const std::filesystem::path dir = engine::Resources::Root() / "Levels";
  for (int n = 1;; ++n) {
    std::ifstream in(dir / ("Level_" + std::to_string(n) + ".txt"), std::ios::binary);
    if (!in) break;
    levels.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return levels;
}

// A swap of two neighbouring pieces, picked with the benchmark's own generator so the game's
// draws stay the game's.
bool PickSwap(const game::Board& board, std::mt19937& pick, game::BoardSimulator::Swap& swap) {
  std::uniform_int_distribution<int> row(board.levelRowStart, board.levelRowEnd);
  std::uniform_int_distribution<int> col(board.levelColStart, board.levelColEnd);
  std::uniform_int_distribution<int> side(0, 3);
  constexpr int kSteps[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
  for (int attempt = 0; attempt < 200; ++attempt) {
    const int r = row(pick);
    const int c = col(pick);
    const int* step = kSteps[side(pick)];
    const game::Cell* one = board.CellAt(r, c);
    const game::Cell* two = board.CellAt(r + step[0], c + step[1]);
    if (one == nullptr || two == nullptr || one->Blocked() || two->Blocked()) continue;
    if (one->element() == nullptr || two->element() == nullptr) continue;
    swap = {r, c, r + step[0], c + step[1]};
    return true;
  }
  return false;
}

void BM_ResolveRandomSwaps(benchmark::State& state) {
  const std::vector<std::string> levels = ShippedLevels();
  if (levels.empty()) {
    state.SkipWithError("no shipped levels");
    return;
  }
  constexpr int kSwapsPerLevel = 8;
  std::mt19937 pick(1234);
  int64_t moves = 0;
  int64_t frames = 0;
  uint32_t seed = 1;
  for (auto _ : state) {
    for (const std::string& level : levels) {
      game::BoardSimulator sim;
      if (const auto refused = sim.Build(level, "level", seed++, 0)) {
        state.SkipWithError(refused->c_str());
        return;
      }
      if (!sim.Settle()) continue;
      for (int i = 0; i < kSwapsPerLevel; ++i) {
        game::BoardSimulator::Swap swap;
        if (!PickSwap(*sim.currentBoard(), pick, swap)) break;
        sim.PlaySwap(swap);
        if (!sim.Settle()) break;
        ++moves;
      }
      frames += sim.frames;
    }
  }
  state.counters["moves/s"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.SetItemsProcessed(moves);
}

BENCHMARK(BM_ResolveRandomSwaps)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

// Like gildmere: --resources DIR and --data-dir DIR, the rest for the benchmark library. Without
// --data-dir the run keeps its data in a fresh temporary folder, never the player's.
int main(int argc, char** argv) {
  const std::vector<std::string> all(argv + 1, argv + argc);
  engine::Application::SetVersion(game::NakamaConfig::GetDefault().ClientVersion);
  // Skills charge and fire as in the game scene.
  game::GameSceneUIManager::RegisterSimulatorDisplay();
  const auto rest = engine::Application::ApplyArguments(all);
  if (!rest) return 2;
  std::optional<engine::TemporaryDataFolder> scratch;
  if (!engine::Application::HasDataFolderOverride()) {
    scratch = engine::TemporaryDataFolder::Make("board_bench");
    if (!scratch) return 2;
  }
  std::vector<std::string> kept = *rest;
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
