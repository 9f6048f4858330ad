// levelcheck: plays shipped levels many times with seeded players on the real board rules and
// reports per level how often it was won, the moves used, the bombs made and what a play costs,
// as a table and as JSON. The designers tune the levels with it; the test suite runs it on
// every level with few plays.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/LevelData.h"
#include "board/LevelParseResult.h"
#include "board/LevelLoader.h"
#include "core/events/LogicMessageType.h"
#include "core/app/UpdateManager.h"
#include "engine/system/Application.h"
#include "engine/system/BoundedFile.h"
#include "engine/system/CommandLine.h"
#include "engine/system/ProgramStart.h"
#include "engine/system/Debug.h"
#include "engine/system/Resources.h"
#include "engine/objects/Runtime.h"
#include "engine/system/TemporaryDataFolder.h"
#include "board/Board.h"
#include "board/Cell.h"
#include "board/Element.h"
#include "tools/boardsim/BoardSimulator.h"
#include "level/GameLogic/GameLogic.h"
#include "online/core/NakamaConfig.h"

namespace {

using game::BoardSimulator;

// Each level file is read and parsed once for its difficulty and move limit, then its text goes to
// PlayOnce for every play. PlayOnce builds a fresh simulator and loops: the player chooses a move,
// the simulator plays it, and SettleCounting steps frames until the next turn or the end. While a
// level's plays run, a log listener charges logged errors to that level through a shared pointer.
// Once all the plays are done, a second pass turns the results into means, table rows, JSON and
// the exit status.
constexpr std::size_t kMaxLevelBytes = 16 * engine::BoundedFile::kMiB;

struct Flags {
  std::optional<int64_t> first;
  std::optional<int64_t> last;
  std::optional<int64_t> plays;
  std::optional<int64_t> seed;
  std::optional<double> hintShare;
  std::optional<std::string> json;
  bool requireWin = false;
  bool requireBand = false;
  bool quiet = false;
};

// The win rates a level of each difficulty should reach with the default players: easy levels
// are won most of the time, hard ones less, none never.
struct Band {
  double low;
  double high;
};
// Indexed by the level's difficulty clamped to 0..2; both ends of a band count as inside.
constexpr Band kBands[3] = {{0.75, 1.0}, {0.45, 1.0}, {0.15, 0.9}};

struct PlayResult {
  bool won = false;
  int movesUsed = 0;
  int bombs = 0;
  int targetsLeft = 0;  // pieces still to collect when the play ended
  std::string endedBy;  // "won", "out of moves", "no move", "refused", "unsettled"
  bool settled = true;
  int64_t moveFrames = 0;   // frames from the player's moves to still boards, before the win
  int64_t bonusFrames = 0;  // frames from the win to the end of the bonus
  double gameSeconds = 0;
  double wallMs = 0;
};

// A level whose file cannot be read or parsed has only its number and the refusal reason, with no
// plays. The two error fields are filled by the log listener in main while the plays run.
struct LevelResult {
  int level = 0;
  int hard = 0;
  int moves = 0;
  std::vector<PlayResult> plays;
  int errors = 0;
  std::string refused;
  std::string firstError;
};

// The next move of one seeded player: mostly the hint's best move, else a legal move drawn by
// its weight, as a player who sometimes goes for what catches the eye.
class Player {
 public:
  Player(uint32_t seed, double hintShare) : random_(seed), hintShare_(hintShare) {}

  // Returns nothing only when the board accepts no move. A hint is followed only if it is among
  // the accepted moves; otherwise the choice falls through to the weighted draw.
  std::optional<BoardSimulator::Move> Choose(BoardSimulator& sim) {
    const std::vector<BoardSimulator::Move> moves = sim.AcceptedMoves();
    if (moves.empty()) return std::nullopt;
    // A share of 0 never follows the hint, since no draw is below zero.
    if (std::uniform_real_distribution<double>(0, 1)(random_) < hintShare_) {
      // The hint may point at a bomb that can no longer go off; the player then looks again.
      if (auto hint = sim.HintMove()) {
        for (const auto& m : moves) {
          // For a tap only the first cell has to agree, as a tap has no meaningful second cell; a
          // swap must agree on both.
          if (m.tap == hint->tap && m.swap.row1 == hint->swap.row1 && m.swap.col1 == hint->swap.col1 &&
              ((m.swap.row2 == hint->swap.row2 && m.swap.col2 == hint->swap.col2) ||
               (m.swap.row1 == hint->swap.row2 && m.swap.col1 == hint->swap.col2 && !m.tap) || m.tap)) {
            return hint;
          }
          // The same swap named from its other end also counts: an accepted 2,3 -> 2,4 matches a
          // hint of 2,4 -> 2,3.
          if (!m.tap && !hint->tap && m.swap.row1 == hint->swap.row2 && m.swap.col1 == hint->swap.col2 &&
              m.swap.row2 == hint->swap.row1 && m.swap.col2 == hint->swap.col1) {
            return hint;
          }
        }
      }
    }
    std::vector<double> weights;
    weights.reserve(moves.size());
    // The 1.0 keeps every accepted move possible, and the clamps keep negative values out of the
    // distribution, which requires non-negative weights. A move of weight 5 and type 0 gets 6,
    // while weight 5 and type 2 gets 1 + 5 + 80 = 86.
    for (const auto& m : moves) weights.push_back(1.0 + std::max(0, m.weight) + 40.0 * std::max(0, m.type));
    std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
    return moves[pick(random_)];
  }

 private:
  std::mt19937 random_;
  double hintShare_;
};

// Steps frames until it is the player's turn again, or, once the level is won or out of moves,
// until the boards are still; counting the bombs the matches make on the way.
bool SettleCounting(BoardSimulator& sim, PlayResult& result) {
  // The cast drops the fraction and the added frame makes up for it, so the wait is never shorter
  // than the settle time: a ratio of 30.4 gives 31 frames.
  const int64_t quietNeeded = static_cast<int64_t>(BoardSimulator::kSettleTime / BoardSimulator::kFrameTime) + 1;
  int64_t quiet = 0;
  // The frame count is not reset here, so later calls in a play continue from the frames already
  // spent.
  while (sim.frames < sim.framesMax) {
    sim.Step();
    const bool busy = sim.Busy();
    if (const game::UpdateManager* loop = game::UpdateManager::Instance()) {
      const game::GameLogic* logic = sim.logic();
      // Busy frames are split by the state after the step: before the win they count as move time,
      // after it as bonus time. Bombs are counted only before the win, so those of the bonus stay
      // out.
      if (logic != nullptr && !logic->isFinish) {
        result.moveFrames += busy ? 1 : 0;
        for (const auto& m : loop->logicMessageList)
          result.bombs += m.type == game::LogicMessageType::RemoveElementListToCreateBomb ? 1 : 0;
      } else if (logic != nullptr) {
        result.bonusFrames += busy ? 1 : 0;
      }
    }
    if (sim.AwaitsMove()) return true;
    const game::GameLogic* logic = sim.logic();
    // A level is over when it is won or its moves are spent; a missing logic object counts as over
    // too, so the wait can still end.
    const bool over = logic == nullptr || logic->isFinish || logic->TotleMoveCount() >= logic->levelData.move;
    // Only consecutive still frames of a level that is over add up. One busy frame starts the
    // count again, so a pause between two cascades does not end the play early.
    quiet = busy || !over ? 0 : quiet + 1;
    if (quiet >= quietNeeded) return true;
  }
  // The frame budget ran out before the boards came to rest. PlayOnce leaves its loop on the false
  // result.
  sim.settled = false;
  return false;
}

// Global because both PlayOnce and the log listener in main read it; the trace switch sets it.
bool gTrace = false;

PlayResult PlayOnce(const std::string& text, const std::string& source, uint32_t seed,
                    double hintShare) {
  PlayResult result;
  BoardSimulator sim;
  sim.stepMoves = true;
  const auto start = std::chrono::steady_clock::now();
  // When the build reports a problem, the result goes back with its defaults and counts as a play
  // that was not won.
  if (sim.Build(text, source, seed, 0)) return result;
  // The player gets a seed of its own, derived from the board's. The unsigned product wraps at 32
  // bits, so neighbouring plays get distant seeds: 1 gives 2654435762 and 2 gives 1013904227.
  Player player(seed * 2654435761u + 1, hintShare);
  result.settled = SettleCounting(sim, result);
  // Whatever happened while the opening board settled was not the player's doing, so bombs and
  // move time start from zero here.
  result.bombs = 0;
  result.moveFrames = 0;
  constexpr int kRefusalsTolerated = 5;
  // Counts refusals over the whole play and is not reset by an accepted move; the sixth one ends
  // the play.
  int refusals = 0;
  while (result.settled) {
    game::GameLogic* logic = sim.logic();
    if (logic == nullptr || logic->isFinish || logic->TotleMoveCount() >= logic->levelData.move) break;
    const auto move = player.Choose(sim);
    if (!move) {  // a dead board the reshuffle could not mend
      result.endedBy = "no move";
      break;
    }
    // Compared with the count after settling: an unchanged count is how a refused move is
    // recognised.
    const int before = logic->TotleMoveCount();
    if (gTrace) {
      const game::Board* b = sim.currentBoard();
      const game::Cell* cell = b->CellAt(move->swap.row1, move->swap.col1);
      const game::Element* piece = cell != nullptr ? cell->element() : nullptr;
      std::fprintf(stderr, "%s seed %u move %d: %s %d,%d -> %d,%d (kind %d%s) window rows %d-%d cols %d-%d\n",
                   source.c_str(), seed, before + 1, move->tap ? "tap" : "swap", move->swap.row1,
                   move->swap.col1, move->swap.row2, move->swap.col2, move->type,
                   piece != nullptr && piece->exploded ? ", exploded" : "", b->levelRowStart,
                   b->levelRowEnd, b->levelColStart, b->levelColEnd);
    }
    sim.PlayMove(*move);
    result.settled = SettleCounting(sim, result);
    if (sim.logic()->TotleMoveCount() == before) {  // refused: the player tries another move
      if (++refusals > kRefusalsTolerated) {
        result.endedBy = "refused";
        break;
      }
      // A refused move is not added to the moves used, though its busy frames stay in the move
      // time. The loop condition still ends the play if the boards did not settle.
      continue;
    }
    ++result.movesUsed;
  }
  game::GameLogic* logic = sim.logic();
  // The win is tested first, so a play won before the frame budget ran out is still a win. Next,
  // an unsettled board replaces any reason set in the loop, and only a play with no reason yet is
  // out of moves.
  result.won = logic != nullptr && logic->isFinish;
  if (result.won) {
    result.endedBy = "won";
  } else if (!result.settled) {
    result.endedBy = "unsettled";
  } else if (result.endedBy.empty()) {
    result.endedBy = "out of moves";
  }
  if (logic != nullptr) {
    // Negative counts are taken as zero so that one target cannot offset another: 3, -2 and 1 left
    // give 4.
    for (int left : logic->levelData.targetListByCollect) result.targetsLeft += std::max(0, left);
  }
  // Covers the opening settle and the bonus as well as the moves. The wall time below also
  // includes building the board.
  result.gameSeconds = static_cast<double>(sim.frames) * BoardSimulator::kFrameTime;
  result.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return result;
}

// A level without plays, such as a refused one, rates 0 instead of dividing by zero.
double WinRate(const LevelResult& r) {
  if (r.plays.empty()) return 0;
  int won = 0;
  for (const auto& p : r.plays) won += p.won ? 1 : 0;
  return static_cast<double>(won) / static_cast<double>(r.plays.size());
}

// Averages one value over all plays, or over the won ones only, and gives 0 when none qualify.
// With 10 and 14 moves in wins and 20 in a loss, the wins alone average 12.
template <class F>
double Mean(const std::vector<PlayResult>& plays, F value, bool wonOnly) {
  double sum = 0;
  int n = 0;
  for (const auto& p : plays) {
    if (wonOnly && !p.won) continue;
    sum += value(p);
    ++n;
  }
  return n > 0 ? sum / n : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> all(argv + 1, argv + argc);
  engine::Application::SetVersion(game::NakamaConfig::GetDefault().ClientVersion);
  Flags f;
  engine::CommandLine cl("levelcheck",
                         "Plays shipped levels with seeded players (the hint's best move, or a "
                         "legal move drawn by its weight) until each play is won or out of moves, "
                         "and prints per level the win rate, the moves used, the bombs made and "
                         "the time of a play.");
  cl.AddInteger("first", "N", "first level (default 1)", &f.first, 1, 100000);
  cl.AddInteger("last", "N", "last level (default: the last shipped one)", &f.last, 1, 100000);
  cl.AddInteger("plays", "N", "plays per level (default 20)", &f.plays, 1, 100000);
  // The upper limit matches the 32-bit seed type, so the later cast loses nothing.
  cl.AddInteger("seed", "N", "seed of the first play (default 1)", &f.seed, 0, UINT32_MAX);
  // The lower bound sits just under zero so that a share of exactly 0 lies within the range.
  cl.AddNumber("hint-share", "P", "share of moves that follow the hint (default 0.7)", &f.hintShare, -1e-9, 1.0);
  cl.AddText("json", "FILE", "also write the results as JSON to FILE ('-' for standard output)", &f.json);
  cl.AddSwitch("require-win", "exit 1 unless every level was won at least once and logged no error", &f.requireWin);
  cl.AddSwitch("require-band", "exit 1 unless every level's win rate fits its difficulty", &f.requireBand);
  cl.AddSwitch("quiet", "no table", &f.quiet);
  cl.AddSwitch("trace", "print each move played, and each error logged, to standard error", &gTrace);
  cl.AddListed("resources", "DIR", "folder of the game's content (default: beside the binary, else the source tree)");
  engine::ProgramStart start("levelcheck", cl);
  if (const auto status = start.ReadFlags(all, "bad --resources or --data-dir (see --help)")) return *status;
  if (const auto status = start.UseScratchDataFolder()) return *status;

  engine::Debug::SetConsoleOutput(engine::ConsoleOutput::Off);
  // The level now being played, or null between levels, so that errors logged while reading,
  // parsing or resetting are charged to no level. The listener holds a reference to this variable
  // and is removed before the report is made.
  LevelResult* current = nullptr;
  const int token = engine::Debug::AddLogListener(
      [&current](const std::string& message, const std::string&, engine::LogType type) {
        if (current == nullptr) return;
        if (type != engine::LogType::Error && type != engine::LogType::Exception && type != engine::LogType::Assert) return;
        // Every error is counted, but only the first message is kept for the report.
        if (current->errors++ == 0) current->firstError = message;
        // Among the moves, so the trace shows which one led to it.
        if (gTrace) std::cerr << "error logged: " << message << "\n";
      });

  const std::filesystem::path root = engine::Resources::Root();
  const int first = static_cast<int>(f.first.value_or(1));
  int last = static_cast<int>(f.last.value_or(0));
  if (!f.last) {
    // Probes upward and stops at the first gap: with levels 1 to 120 and 122 present, the last is
    // 120. The first level itself is not probed, so if its file is missing it shows up as refused.
    for (last = first; std::filesystem::exists(root / (game::LevelLoader::ResourcePath(last + 1) + ".txt"));) ++last;
  }
  const int plays = static_cast<int>(f.plays.value_or(20));
  const auto seed0 = static_cast<uint32_t>(f.seed.value_or(1));
  const double hintShare = f.hintShare.value_or(0.7);

  std::vector<LevelResult> results;
  for (int n = first; n <= last; ++n) {
    LevelResult r;
    r.level = n;
    const std::string source = "Level_" + std::to_string(n);
    const auto file = engine::BoundedFile::Read(root / (game::LevelLoader::ResourcePath(n) + ".txt"), kMaxLevelBytes);
    if (!file.ok()) {
      r.refused = "the level file " + file.reason;
      results.push_back(r);
      continue;
    }
    const auto level = game::LevelData::Parse(file.bytes, source);
    if (!level.ok()) {
      r.refused = level.error;
      results.push_back(r);
      continue;
    }
    r.hard = level.level->hard;
    r.moves = level.level->move;
    results.push_back(r);
    // Taken after the push, because the listener and the loop must write to the stored copy.
    // Nothing may be added to the results while this pointer is in use, since growing the vector
    // could move its elements.
    current = &results.back();
    for (int p = 0; p < plays; ++p) {
      // Play p uses the first seed plus p on every level. With the default seed, the seventh play
      // can be run alone with --seed 7 --plays 1.
      current->plays.push_back(PlayOnce(file.bytes, source, seed0 + static_cast<uint32_t>(p), hintShare));
    }
    // Cleared before the reset, so nothing logged during it counts against the level.
    current = nullptr;
    engine::Runtime::Reset(engine::ClockSource::Virtual);
  }
  engine::Debug::RemoveLogListener(token);

  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  bool allWon = true;
  bool allInBand = true;
  if (!f.quiet) {
    std::printf("| Level | Difficulty | Moves | Win rate | Moves used (wins) | Bombs made | Game time (s) | Per move (s) | Bonus (s) | Wall time (ms) |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
  }
  static const char* kHard[3] = {"easy", "normal", "hard"};
  for (const LevelResult& r : results) {
    const double rate = WinRate(r);
    // One win is enough, but a single logged error or a refusal fails the level whatever its win
    // rate.
    const bool won = rate > 0 && r.errors == 0 && r.refused.empty();
    // A difficulty outside 0..2 is judged by the nearest band, while the JSON keeps the level's
    // own value.
    const Band band = kBands[std::clamp(r.hard, 0, 2)];
    // For an easy level, 15 wins in 20 plays give 0.75 and fit, 14 do not. A hard level can also
    // be won too often: 19 in 20 is 0.95, above its 0.9.
    const bool inBand = won && rate >= band.low && rate <= band.high;
    allWon = allWon && won;
    allInBand = allInBand && inBand;
    const double used = Mean(r.plays, [](const PlayResult& p) { return p.movesUsed; }, true);
    const double bombs = Mean(r.plays, [](const PlayResult& p) { return p.bombs; }, false);
    const double game = Mean(r.plays, [](const PlayResult& p) { return p.gameSeconds; }, false);
    // A mean of each play's own ratio, not total time over total moves. Plays of 60 frames for 2
    // moves and 60 for 6 average 20 frames, where pooling them would give 15. A play without a
    // move adds 0.
    const double perMove = Mean(r.plays, [](const PlayResult& p) {
      return p.movesUsed > 0 ? p.moveFrames * BoardSimulator::kFrameTime / p.movesUsed : 0.0;
    }, false);
    const double bonus = Mean(r.plays, [](const PlayResult& p) { return p.bonusFrames * BoardSimulator::kFrameTime; }, true);
    const double wall = Mean(r.plays, [](const PlayResult& p) { return p.wallMs; }, false);
    nlohmann::ordered_json entry;
    entry["level"] = r.level;
    entry["hard"] = r.hard;
    entry["move"] = r.moves;
    entry["plays"] = r.plays.size();
    entry["winRate"] = rate;
    entry["movesUsed"] = used;
    entry["bombsMade"] = bombs;
    entry["targetsLeft"] = Mean(r.plays, [](const PlayResult& p) { return p.targetsLeft; }, false);
    entry["gameSeconds"] = game;
    entry["secondsPerMove"] = perMove;
    entry["bonusSeconds"] = bonus;
    entry["wallMs"] = wall;
    nlohmann::ordered_json ends = nlohmann::ordered_json::object();
    // Tallies the plays by how they ended, starting each new reason at 0, for example 14 won and 6
    // out of moves.
    for (const auto& p : r.plays) ends[p.endedBy] = ends.value(p.endedBy, 0) + 1;
    entry["endedBy"] = ends;
    entry["errors"] = r.errors;
    if (!r.firstError.empty()) entry["firstError"] = r.firstError;
    if (!r.refused.empty()) entry["refused"] = r.refused;
    entry["inBand"] = inBand;
    out.push_back(entry);
    if (!f.quiet) {
      // The joined strings are temporaries that live until the call returns, so their character
      // pointers stay valid while it prints.
      std::printf("| %d | %s | %d | %.0f %% | %.1f | %.1f | %.1f | %.2f | %.1f | %.0f |%s%s\n", r.level,
                  kHard[std::clamp(r.hard, 0, 2)], r.moves, rate * 100, used, bombs, game, perMove,
                  bonus, wall,
                  r.refused.empty() ? "" : (" refused: " + r.refused).c_str(),
                  r.errors == 0 ? "" : (" error: " + r.firstError).c_str());
    }
  }
  if (f.json) {
    // Standard output also carries the table, so add --quiet to get JSON alone.
    if (*f.json == "-") {
      std::cout << out.dump(1) << "\n";
    } else {
      std::ofstream file(*f.json, std::ios::binary);
      file << out.dump(1) << "\n";
      // A file that could not be opened is caught here too, because the stream stays failed
      // through the write. This exit comes before the two checks below, so status 2 wins over 1.
      if (!file) {
        std::cerr << "levelcheck: cannot write " << *f.json << "\n";
        return 2;
      }
    }
  }
  // Checked after the report is written, so a failing run still leaves its table and JSON to look
  // at.
  if (f.requireWin && !allWon) {
    std::cerr << "levelcheck: a level was never won, was refused or logged an error\n";
    return 1;
  }
  // Being in the band also requires a win without errors, so this check fails for refused levels
  // and for levels that logged an error, even when their rate fits.
  if (f.requireBand && !allInBand) {
    std::cerr << "levelcheck: a level's win rate is outside its difficulty's band\n";
    return 1;
  }
  return 0;
}
