// The shipped levels with obstacles, played headless through the board simulator: every obstacle
// is hit through the level's own removal lists, the emptied cells refill, then the move search's
// swaps are played; a jewel is brought down to its exit; every code a level uses has a picture.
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
#include "board/CellCode.h"
#include "board/Element.h"
#include "board/ElementRemoveInfo.h"
#include "board/LevelData.h"
#include "board/LevelParseResult.h"
#include "board/messages/RemoveElementListMessage.h"
#include "core/config/GeneralConfig.h"
#include "core/events/LogicMessageEvent.h"
#include "core/app/UpdateManager.h"
#include "core/record/UserDataManager.h"
#include "engine/system/Application.h"
#include "engine/system/Debug.h"
#include "tools/boardsim/BoardSimulator.h"
#include "level/GameLogic/GameLogic.h"
#include "rules/RemoveCheckInfo.h"
#include "support/BoardFixture.h"
#include "support/ScopedDataDir.h"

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

constexpr int kJewelSlot = 10;

std::string At(const Cell& cell) { return std::to_string(cell.row) + "," + std::to_string(cell.col); }

template <class Visit>
void ForWindow(const Board& board, Visit visit) {
  for (int r = board.levelRowStart; r <= board.levelRowEnd; ++r) {
    for (int c = board.levelColStart; c <= board.levelColEnd; ++c) {
      if (Cell* cell = board.CellAt(r, c)) visit(*cell);
    }
  }
}

std::set<int> PieceIds(const Board& board) {
  std::set<int> ids;
  ForWindow(board, [&](const Cell& cell) {
    if (const Element* piece = cell.element()) ids.insert(piece->GetInstanceID());
  });
  return ids;
}

// A settled board: every piece rests in its cell, and no piece could still fall straight into
// an open cell below it; while the level runs, no head is left without a piece.
void ExpectSettled(const Board& board, const GameLogic& logic) {
  EXPECT_EQ(board.movingCount(), 0);
  ForWindow(board, [&](const Cell& cell) {
    if (cell.empty) return;
    if (const Element* piece = cell.element()) {
      EXPECT_FALSE(piece->moving()) << At(cell);
      EXPECT_FALSE(piece->removed) << At(cell);
      EXPECT_FALSE(piece->isMoveToTargetCell) << At(cell);
      return;
    }
    if (cell.Blocked()) return;
    if (cell.isHead) {
      EXPECT_TRUE(logic.isFinish) << "the head " << At(cell) << " stayed empty";
      return;
    }
    const Cell* above = cell.PreCell.get();
    if (above == nullptr || above->NextCell.get() != &cell || above->Blocked()) return;
    const Element* up = above->element();
    const bool couldFall = up != nullptr && !up->removed && above->isTopElementClear() &&
                           !above->isBox() && !above->isButton();
    EXPECT_FALSE(couldFall) << "a piece hangs over the open cell " << At(cell);
  });
}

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
  // A won level writes a fresh record: into a folder of the test's own, with a version to stamp.
  // The record manager forgets a folder an earlier test of the program left it.
  ObstacleLevels() {
    engine::Application::SetVersion("1.2.3");
    UserDataManager::Reset();
  }
  ~ObstacleLevels() override { UserDataManager::Reset(); }
  testing_support::ScopedDataDir data;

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
    const std::set<int> piecesBefore = PieceIds(*board);
    HitAll(cells);
    ExpectSettled(*board, *sim.logic());
    const std::set<int> piecesAfter = PieceIds(*board);
    int gone = 0;
    int fresh = 0;
    for (int id : piecesBefore) gone += piecesAfter.count(id) == 0 ? 1 : 0;
    for (int id : piecesAfter) fresh += piecesBefore.count(id) == 0 ? 1 : 0;
    if (gone > 0) EXPECT_GT(fresh, 0) << "the cells the hits emptied were refilled";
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
    ExpectSettled(*board, *sim.logic());
    for (int move = 0; move < 3 && PlayBestSwap(); ++move) {
    }
    ExpectSettled(*board, *sim.logic());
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

// The pieces under a jewel are cleared, round after round, until the jewel has fallen to the
// exit of its path, where it is collected.
TEST_F(ObstacleLevels, AJewelBroughtDownToItsExitIsCollected) {
  int jewelLevels = 0;
  for (int n = 1; std::filesystem::exists(LevelPath(n)); ++n) {
    SCOPED_TRACE("Level_" + std::to_string(n));
    ASSERT_FALSE(sim.Build(LevelText(n), "Level_" + std::to_string(n), 1, 0).has_value());
    board = sim.currentBoard();
    ASSERT_TRUE(sim.Settle());
    auto jewels = [this] {
      std::vector<Cell*> found;
      ForWindow(*board, [&](Cell& cell) {
        if (cell.element() != nullptr && cell.element()->IsJewel()) found.push_back(&cell);
      });
      return found;
    };
    if (jewels().empty()) continue;
    ++jewelLevels;
    log.Clear();
    const auto& left = sim.logic()->levelData.targetListByCollect;
    const int wanted = left[kJewelSlot];
    ASSERT_GT(wanted, 0) << "a level with jewels wants them";
    for (int round = 0; round < 20 && left[kJewelSlot] == wanted; ++round) {
      // Everything on the way down from each jewel to the end of its path.
      std::vector<Cell*> below;
      for (Cell* jewel : jewels()) {
        for (Cell* c = jewel->NextCell.get(); c != nullptr; c = c->isTail ? nullptr : c->NextCell.get()) {
          if (c->element() != nullptr && c->element()->IsStandard() && c->isTopElementClear()) {
            below.push_back(c);
          }
        }
      }
      if (below.empty()) break;
      HitAll(below);
    }
    EXPECT_LT(left[kJewelSlot], wanted) << "a jewel reached its exit and was collected";
    ExpectSettled(*board, *sim.logic());
    EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
    for (const auto& line : log.Lines()) {
      if (line.type == engine::LogType::Error) ADD_FAILURE() << line.message;
    }
  }
  EXPECT_GT(jewelLevels, 0) << "a shipped level has jewels";
}

// Each layer a shipped level puts on a cell (pieces, obstacles, covers and vases) is drawn with a
// picture of its own code.
TEST_F(ObstacleLevels, EveryCodeAShippedLevelUsesHasAPicture) {
  GeneralConfig::Load();
  std::set<int> used;
  for (int n = 1; std::filesystem::exists(LevelPath(n)); ++n) {
    const LevelParseResult parsed = LevelData::Parse(LevelText(n), "Level_" + std::to_string(n));
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    for (const BoardData& boardData : parsed.level->boardData) {
      for (int code : boardData.map) {
        if (code < 0) continue;  // holes and ports
        const CellLayers layers = CellCode::Decode(code);
        for (int value : {layers.middle, layers.bottom, layers.top, layers.last}) {
          if (value != 0) used.insert(value);
        }
      }
    }
  }
  // Bramble of every level among them, so a worn bramble shows each of its levels.
  for (int bramble : {10000, 11000, 12000, 13000}) EXPECT_TRUE(used.contains(bramble)) << bramble;
  // These wear an idle effect that hides their picture.
  const std::set<int> idle = {10, 11, 12, 13, 14, 21, 24, 25, 51, 52, 61, 62};
  for (int code : used) {
    if (idle.contains(code)) continue;
    const auto picture = GeneralConfig::ElementPictures.find(code);
    ASSERT_NE(picture, GeneralConfig::ElementPictures.end()) << "no picture for " << code;
    ASSERT_TRUE(picture->second.has_value()) << code;
    EXPECT_FALSE(picture->second->name.empty()) << code;
  }
}

}  // namespace
}  // namespace game
