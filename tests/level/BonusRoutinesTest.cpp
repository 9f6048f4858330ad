// The coin flight of the level end, the butterfly's flight to its counter, and a shipped level
// won through the frame loop: the bonus phase up to the win screen.
#include "level/BonusRoutines.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/Cell.h"
#include "board/Element.h"
#include "board/LevelLoader.h"
#include "board/LevelParseResult.h"
#include "board/messages/ButterFlyToTargetMessage.h"
#include "board/messages/GoldFlyToTargetMessage.h"
#include "core/config/DemoConfig.h"
#include "core/app/GlobalVariables.h"
#include "core/assets/PoolManager.h"
#include "core/app/UpdateManager.h"
#include "core/record/UserDataManager.h"
#include "engine/render/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "level/GameLogic/GameLogic.h"
#include "levelui/GameLoseDlg.h"
#include "levelui/GameSceneUIManager.h"
#include "levelui/GameWinDlg.h"
#include "levelui/LevelScreenFixture.h"
#include "support/EngineFixture.h"
#include "support/PieceBoard.h"
#include "support/ScopedDataDir.h"
#include "support/ScopedTuning.h"

namespace game {
namespace {

using testing_support::PieceBoard;

class BonusRoutinesTest : public testing_support::EngineFixture {
 protected:
  BonusRoutinesTest() {
    GlobalVariables::Reset();
    // Pools another test filled from the shipped effects would fly real effects here.
    PoolManager::Ins().ClearDic();
    UserDataManager::Reset();
    UserDataManager::Instance().SetUserData(UserData{});
    ui = &engine::GameObject::Create("GameSceneUI").AddComponent<GameSceneUIManager>();
    ui->transform().SetPosition({0, 6, 0});
    b.logic->currentBoard = b.board;
  }
  ~BonusRoutinesTest() override { UserDataManager::Reset(); }

  testing_support::ScopedDataDir data;
  testing_support::ScopedTuning tuning;
  PieceBoard b{3, 3};
  GameSceneUIManager* ui = nullptr;
};

TEST_F(BonusRoutinesTest, CoinsFlyInStepsAndTheLastCarriesTheRest) {
  const struct {
    int goldNum, oneCoin;
    std::vector<int> counted;  // the counter after each landing
  } cases[] = {
      {7, 5, {5, 7}},
      {10, 5, {5, 10}},
      {3, 10, {3}},
      {4, 0, {}},  // no coin when a coin is worth nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.goldNum);
    tuning->OneCoinNum = c.oneCoin;
    ui->collectGoldNum = 0;
    b.loop->StartCoroutine(BonusRoutines::CreateGold(
        *b.loop, GoldFlyToTargetMessage({0, 0, 0}, {0, 6, 0}, 0.5f, c.goldNum, b.board, nullptr)));
    std::vector<int> seen;
    for (int i = 0; i < 100; ++i) {
      Step(1, 0.02f);
      if (seen.empty() ? ui->collectGoldNum != 0 : ui->collectGoldNum != seen.back()) {
        seen.push_back(ui->collectGoldNum);
      }
    }
    EXPECT_EQ(seen, c.counted);
    EXPECT_EQ(GlobalVariables::FlyingGoldCoinCount, 0);
  }
}

TEST_F(BonusRoutinesTest, ButterflyFliesToItsCounterAndArrives) {
  b.SetTargets({0, 0, 0, 0, 0, 0, 0, 0, 0, 2});
  b.logic->levelData.targetListByCollect[9] = 1;  // one already collected
  Element* butterfly = b.PlaceRaw(23, 23, 0, 0);
  ASSERT_NE(butterfly, nullptr);
  const engine::Handle<Element> piece(butterfly);
  const engine::Vector3 end{3.0f, 6.0f, 0.0f};
  BonusRoutines::ButterFlyToTarget(
      *b.loop, ButterFlyToTargetMessage(&butterfly->transform(), end, 1.0f, b.board, 9));
  EXPECT_FALSE(b.logic->isFinish);
  Step(1, 0.02f);
  EXPECT_FALSE(piece) << "the piece gives way to the flying effect";
  ASSERT_TRUE(StepUntil([&] { return b.logic->levelData.targetList[9] == 1; }, 1000, 0.02f));
}

// It turns only clockwise; a counter close by on its left lies inside its turning circle.
TEST_F(BonusRoutinesTest, AButterflyLandsWhereverItsCounterLies) {
  const engine::Vector3 ends[] = {{0.5f, 0.0f, 0.0f},  {-0.5f, 0.0f, 0.0f}, {-1.3f, 0.3f, 0.0f},
                                  {0.0f, -0.4f, 0.0f}, {-2.0f, -2.0f, 0.0f}, {6.0f, 6.0f, 0.0f}};
  for (const engine::Vector3& end : ends) {
    SCOPED_TRACE(testing::Message() << end.x << "," << end.y);
    b.SetTargets({0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
    Element* butterfly = b.PlaceRaw(23, 23, 0, 0);
    ASSERT_NE(butterfly, nullptr);
    BonusRoutines::ButterFlyToTarget(
        *b.loop, ButterFlyToTargetMessage(&butterfly->transform(), end, 1.0f, b.board, 9));
    EXPECT_TRUE(StepUntil([&] { return b.logic->levelData.targetList[9] == 0; }, 600, 0.02f))
        << "lands within 12 s";
  }
}

// Shipped level 12 in the game scene with the shipped tuning, played with swipes through the input
// path on a fixed seed.
class BonusPhasePlayed : public testing_support::LevelScreenFixture {
 protected:
  static constexpr int kLevel = 12;
  static constexpr int kColour = 2;  // one of the colours the level drops
  static int Frames(float seconds) { return static_cast<int>(seconds / kDt); }

  // The level with `moves` moves and three pieces of kColour to collect, up to the first input.
  void OpenShipped(int moves) {
    const std::optional<DemoConfig> shipped = DemoConfig::Load();
    ASSERT_TRUE(shipped);
    *tuning.operator->() = *shipped;
    engine::Random::InitState(7);
    engine::Random::SetGeneratorSeed(7);
    LevelParseResult file = LevelLoader::Load(kLevel);
    ASSERT_TRUE(file.ok()) << file.error;
    LevelData level = *file.level;
    level.move = moves;
    level.targetList.assign(LevelData::kTargetSlotCount, 0);
    level.targetList[kColour - 1] = 3;
    level.targetListByCollect = level.targetList;
    UseLevel(level, kLevel);
    OpenGameScene();
    ASSERT_TRUE(StepUntilNoticeWaits());
    Tap();
    ASSERT_TRUE(UntilInputIsOn());
  }
  bool UntilInputIsOn() {
    return StepUntil([&] { return logic().isUserCanPlay && board().movingCount() == 0; }, Frames(20.0f), kDt);
  }
  Board& board() const { return *logic().currentBoard.get(); }

  // The plain colour at (row, col), -1 for anything else.
  int ColourAt(int row, int col) const {
    const Cell* cell = board().CellAt(row, col);
    const Element* piece = cell != nullptr ? cell->element() : nullptr;
    if (piece == nullptr || !piece->IsStandard() || cell->Blocked() || !cell->isTopElementClear()) return -1;
    return piece->type();
  }
  // The colour that (row, col) lines up three or more of once `a` and `b` are swapped; -1 none.
  int LinedUp(int row, int col, std::pair<int, int> a, std::pair<int, int> b) const {
    const auto colour = [&](int r, int c) {
      if (std::pair{r, c} == a) return ColourAt(b.first, b.second);
      if (std::pair{r, c} == b) return ColourAt(a.first, a.second);
      return ColourAt(r, c);
    };
    const int v = colour(row, col);
    if (v < 0) return -1;
    const auto run = [&](int dr, int dc) {
      int n = 1;
      for (int k = 1; colour(row + dr * k, col + dc * k) == v; ++k) ++n;
      for (int k = 1; colour(row - dr * k, col - dc * k) == v; ++k) ++n;
      return n;
    };
    return run(0, 1) >= 3 || run(1, 0) >= 3 ? v : -1;
  }
  // The first swap of two plain neighbours that lines up kColour (or, with `target` false, lines
  // up only other colours).
  std::optional<std::pair<Cell*, Cell*>> FindSwap(bool target) const {
    for (int r = 0; r < board().MaxRow; ++r)
      for (int c = 0; c < board().MaxCol; ++c)
        for (const auto& [dr, dc] : {std::pair{0, 1}, std::pair{1, 0}}) {
          const std::pair a{r, c};
          const std::pair b{r + dr, c + dc};
          if (ColourAt(r, c) < 0 || ColourAt(b.first, b.second) < 0 || ColourAt(r, c) == ColourAt(b.first, b.second)) continue;
          const int first = LinedUp(a.first, a.second, a, b);
          const int second = LinedUp(b.first, b.second, a, b);
          if (first < 0 && second < 0) continue;
          const bool hasTarget = first == kColour || second == kColour;
          if (hasTarget == target) return std::pair{board().CellAt(a.first, a.second), board().CellAt(b.first, b.second)};
        }
    return std::nullopt;
  }
  static engine::Vector2 ScreenOf(const Cell& cell) {
    const engine::Vector3 at = engine::Camera::main()->WorldToScreenPoint(cell.transform().position());
    return {at.x, at.y};
  }
  // The finger from one cell's centre to the other's over 0.2 s.
  static void Swipe(const std::pair<Cell*, Cell*>& cells) {
    const engine::Vector2 from = ScreenOf(*cells.first);
    const engine::Vector2 to = ScreenOf(*cells.second);
    engine::Input::InjectPointer(from, engine::PointerState::Down, 0);
    Step(1, kDt);
    constexpr int kMoves = 13;
    for (int i = 1; i <= kMoves; ++i) {
      const float t = static_cast<float>(i) / kMoves;
      engine::Input::InjectPointer({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t},
                                   engine::PointerState::Held, 0);
      Step(1, kDt);
    }
    engine::Input::InjectPointer(to, engine::PointerState::Up, 0);
    Step(1, kDt);
  }
  // Swipes the first swap that collects the three, then waits for the win screen.
  void WinAndAwaitTheWinScreen() {
    const auto swap = FindSwap(true);
    ASSERT_TRUE(swap) << "the seeded board has a move on the target colour";
    Swipe(*swap);
    ASSERT_TRUE(StepUntil([&] { return Showing(DialogType::GameWinDlg); }, Frames(60.0f), kDt))
        << "the bonus phase ends in the win screen; moves used " << logic().TotleMoveCount() << " of "
        << logic().levelData.move;
  }
};

TEST_F(BonusPhasePlayed, AWinWithMovesLeftTurnsThemIntoBombsAndOpensTheWinScreen) {
  OpenShipped(5);
  WinAndAwaitTheWinScreen();
  EXPECT_EQ(record().level, kLevel + 1);
  EXPECT_EQ(logic().TotleMoveCount(), 5) << "the four moves left flew out as bombs";
  EXPECT_EQ(bus->FramesOf(MessageDispatcherType::GameEnd).size(), 1u);
  GameWinDlg& win = *GameWinDlg::Instance();
  EXPECT_GT(win.getCoinNum, 0) << "the level's coins and the bonus bombs' coins";
  EXPECT_TRUE(StepUntil([&] { return win.isCanCollect; }, Frames(3.0f), kDt)) << "it takes a tap";
}

TEST_F(BonusPhasePlayed, AWinAfterABoughtContinueStillEndsOnTheWinScreen) {
  OpenShipped(1);
  record().coin = 100000;
  const auto miss = FindSwap(false);
  ASSERT_TRUE(miss);
  Swipe(*miss);
  ASSERT_TRUE(StepUntil([&] { return Showing(DialogType::GameLoseDlg); }, Frames(20.0f), kDt));
  ASSERT_EQ(record().level, kLevel) << "lost, not won";
  GameLoseDlg::Instance()->BtnConfirmClicked();
  ASSERT_TRUE(UntilInputIsOn());
  ASSERT_GT(logic().levelData.move, 1) << "the moves bought";
  WinAndAwaitTheWinScreen();
  EXPECT_EQ(record().level, kLevel + 1);
  EXPECT_EQ(logic().continueNum, 1);
  EXPECT_EQ(logic().TotleMoveCount(), logic().levelData.move) << "the moves left flew out as bombs";
}

}  // namespace
}  // namespace game
