// The coin flight of the level end and the butterfly's flight to its counter.
#include "level/BonusRoutines.h"

#include <gtest/gtest.h>

#include <vector>

#include "board/Board.h"
#include "board/Cell.h"
#include "board/Element.h"
#include "board/messages/ButterFlyToTargetMessage.h"
#include "board/messages/GoldFlyToTargetMessage.h"
#include "core/GlobalVariables.h"
#include "core/PoolManager.h"
#include "core/UpdateManager.h"
#include "core/UserDataManager.h"
#include "engine/GameObject.h"
#include "level/GameLogic.h"
#include "levelui/GameSceneUIManager.h"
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

}  // namespace
}  // namespace game
