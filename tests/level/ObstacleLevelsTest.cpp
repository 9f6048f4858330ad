// The shipped levels with obstacles, played headless through the board simulator: every obstacle
// is hit through the level's own removal lists, then the move search's swaps are played.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/Cell.h"
#include "board/Element.h"
#include "board/ElementRemoveInfo.h"
#include "core/UpdateManager.h"
#include "engine/Debug.h"
#include "level/BoardSimulator.h"
#include "level/GameLogic.h"
#include "level/LogicMessageEvent.h"
#include "level/RemoveElementListMessage.h"
#include "rules/RemoveCheckInfo.h"
#include "support/BoardFixture.h"

namespace game {
namespace {

std::filesystem::path LevelPath(int n) {
  return std::filesystem::path(GM_SOURCE_DIR) / "resources/Levels" /
         ("Level_" + std::to_string(n) + ".txt");
}

std::string LevelText(int n) {
  std::ifstream in(LevelPath(n), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool In(int v, int low, int high) { return v >= low && v <= high; }

// The obstacle a cell shows, by the name players know it by; empty for none.
std::vector<std::string> ObstaclesOf(const Cell& cell) {
  std::vector<std::string> kinds;
  if (cell.empty) return kinds;
  if (cell.HaveBramble()) kinds.push_back("bramble");
  if (cell.HaveHoney()) kinds.push_back("honey");
  if (cell.HaveIce()) kinds.push_back("ice");
  if (cell.isHavaGrass) kinds.push_back("grass");
  if (cell.HaveVase()) kinds.push_back("vase");
  if (const Element* piece = cell.element()) {
    const int c = piece->color;
    if (In(c, 31, 35)) kinds.push_back("box");
    if (In(c, 71, 74)) kinds.push_back("button");
    if (c == 51 || c == 52) kinds.push_back("treasure");
    if (c == 61 || c == 62) kinds.push_back("empty treasure");
    if (c == 41) kinds.push_back("white cloud");
    if (In(c, 42, 43)) kinds.push_back("black cloud");
    if (c == 21) kinds.push_back("shell");
    if (c == 22) kinds.push_back("jewel");
    if (c == 23) kinds.push_back("butterfly");
    if (c == 24) kinds.push_back("cat");
    if (c == 25) kinds.push_back("fish");
  }
  return kinds;
}

// Kinds whose cell reads differently once hit (a vase changes once its ice is gone, grass and
// a jewel away from its exit never do, a butterfly only when its honey goes).
bool ChangesWhenHit(const std::string& kind) {
  return kind != "grass" && kind != "jewel" && kind != "butterfly" && kind != "vase" &&
         kind != "fish";
}

class ObstacleLevels : public testing_support::BoardFixture {
 protected:
  // Posts one removal list over the cells, as a blast does, and lets the level handle it.
  void HitAll(const std::vector<Cell*>& cells) {
    std::vector<ElementRemoveInfo> list;
    for (Cell* cell : cells) list.emplace_back(cell, false, true, false, 0.1f);
    UpdateManager::Instance()->AddMessageToLogicUpdate(LogicMessageEvent(
        LogicMessageType::RemoveElementList,
        RemoveElementListMessage(std::move(list), 0.0f, board, 0.0f, nullptr, -1)));
    ASSERT_TRUE(sim.Settle());
  }

  // The best swap the move search finds, played; false when it finds none.
  bool PlayBestSwap() {
    GameLogic* logic = sim.logic();
    if (logic->isDie(*board)) return false;
    const auto& tip = logic->tipTarget();
    if (tip == nullptr || !tip->owner || tip->otherList.empty() || !tip->otherList[0]) return false;
    const Element* one = tip->owner.get();
    const Element* two = tip->otherList[0].get();
    sim.PlaySwap({one->row(), one->col(), two->row(), two->col()});
    return sim.Settle();
  }
};

TEST_F(ObstacleLevels, EveryObstacleKindIsHitInAShippedLevelWithoutAnError) {
  std::set<std::string> seen;
  std::set<std::string> changed;
  int played = 0;
  for (int n = 1; std::filesystem::exists(LevelPath(n)); ++n) {
    SCOPED_TRACE("Level_" + std::to_string(n));
    const auto refused = sim.Build(LevelText(n), "Level_" + std::to_string(n), 1, 0);
    ASSERT_FALSE(refused.has_value()) << refused.value_or("");
    board = sim.currentBoard();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(sim.Settle());

    std::vector<Cell*> cells;
    std::map<Cell*, std::vector<std::string>> kinds;
    std::map<Cell*, int> before;
    for (int r = board->levelRowStart; r <= board->levelRowEnd; ++r) {
      for (int c = board->levelColStart; c <= board->levelColEnd; ++c) {
        Cell* cell = board->CellAt(r, c);
        if (cell == nullptr) continue;
        std::vector<std::string> here = ObstaclesOf(*cell);
        if (here.empty()) continue;
        seen.insert(here.begin(), here.end());
        cells.push_back(cell);
        kinds[cell] = here;
        before[cell] = BoardSimulator::CurrentCode(*board, r, c);
      }
    }
    if (cells.empty()) continue;
    ++played;
    log.Clear();
    HitAll(cells);
    for (Cell* cell : cells) {
      const bool differs = BoardSimulator::CurrentCode(*board, cell->row, cell->col) != before[cell];
      for (const std::string& kind : kinds[cell]) {
        if (!ChangesWhenHit(kind)) continue;
        EXPECT_TRUE(differs) << kind << " at " << cell->row << "," << cell->col << " took the hit";
        if (differs) changed.insert(kind);
      }
      const Element* piece = cell->element();
      if (piece != nullptr && piece->color == 25) {
        EXPECT_EQ(piece->FindFishCount, 3) << "a hit fish counts up";
        changed.insert("fish");
      }
    }
    // Then the hits again (covers and layered pieces lose another level): vases whose ice is
    // gone and butterflies whose honey is gone are collected.
    HitAll(cells);
    for (Cell* cell : cells) {
      for (const std::string& kind : kinds[cell]) {
        if (kind == "vase" && !cell->HaveVase()) changed.insert(kind);
        if (kind == "butterfly" && !cell->HaveButterfly()) changed.insert(kind);
      }
    }
    for (int move = 0; move < 3 && PlayBestSwap(); ++move) {
    }
    EXPECT_EQ(board->movingCount(), 0);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
    for (const auto& line : log.Lines()) {
      if (line.type == engine::LogType::Error) ADD_FAILURE() << line.message;
    }
    EXPECT_EQ(log.Count(engine::LogType::Exception), 0u);
  }
  EXPECT_GT(played, 0);
  const std::set<std::string> every = {
      "bramble", "honey",  "ice",         "grass",       "vase",  "box",   "button",
      "treasure", "empty treasure", "white cloud", "black cloud", "shell", "jewel", "butterfly",
      "cat",     "fish"};
  EXPECT_EQ(seen, every) << "every obstacle kind appears in a shipped level";
  std::set<std::string> expectedChanged;
  for (const std::string& kind : every) {
    if (kind != "grass" && kind != "jewel") expectedChanged.insert(kind);
  }
  EXPECT_EQ(changed, expectedChanged) << "grass only spreads, and a jewel waits for its exit";
}

}  // namespace
}  // namespace game
