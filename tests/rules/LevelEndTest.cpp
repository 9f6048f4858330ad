// The end of a level: the win on the last arrival with its congratulation, moves turned into
// bombs, their detonation and GameEnd; the loss once the board has been still after the last move.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BoardMessages.h"
#include "board/Cell.h"
#include "board/Element.h"
#include "board/ElementRemoveInfo.h"
#include "board/messages/RemoveElementListMessage.h"
#include "core/app/GlobalVariables.h"
#include "core/events/MessageDispatcher.h"
#include "core/assets/PoolManager.h"
#include "core/app/UpdateManager.h"
#include "core/record/UserDataManager.h"
#include "dialogs/BaseDialog.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/objects/GameObject.h"
#include "engine/loop/Time.h"
#include "level/GameLogic/GameLogic.h"
#include "levelui/GameSceneUIManager.h"
#include "support/EngineFixture.h"
#include "support/PieceBoard.h"
#include "support/ScopedDataDir.h"
#include "support/ScopedTuning.h"

namespace game {
namespace {

using testing_support::PieceBoard;

constexpr float kDt = 0.02f;
constexpr float kSlack = 6 * kDt;  // frames lost between chained waits

// Bus messages with the game time they were sent at.
class TimedBus : public engine::Component {
 public:
  struct Entry {
    MessageDispatcherType type;
    std::any arg;
    float at;
  };
  void Listen(std::initializer_list<MessageDispatcherType> types) {
    for (MessageDispatcherType t : types) {
      MessageDispatcher::Instance().RegisterMessageHandler(t, MessageHandler(this, &TimedBus::On));
    }
  }
  void On(MessageDispatcherType type, const std::any& arg) {
    entries.push_back({type, arg, engine::Time::time()});
  }
  std::vector<float> Times(MessageDispatcherType type) const {
    std::vector<float> at;
    for (const Entry& e : entries) {
      if (e.type == type) at.push_back(e.at);
    }
    return at;
  }
  // Times of OpenDlg for one dialog kind.
  std::vector<float> Opened(DialogType kind) const {
    std::vector<float> at;
    for (const Entry& e : entries) {
      const auto* opened = std::any_cast<DialogType>(&e.arg);
      if (e.type == MessageDispatcherType::OpenDlg && opened != nullptr && *opened == kind) at.push_back(e.at);
    }
    return at;
  }
  std::vector<Entry> entries;
};

class LevelEndTest : public testing_support::EngineFixture {
 protected:
  LevelEndTest() {
    // Pools another test filled from the shipped effects would fly real effects here.
    PoolManager::Ins().ClearDic();
    UserDataManager::Reset();
    UserData record;
    record.coin = 1000;
    record.scrollNum = 3;
    record.level = 7;
    record.life = 4;
    UserDataManager::Instance().SetUserData(record);
    GlobalVariables::Reset();

    tuning->StepToBoomSpeed = 40.0f;
    tuning->CoinFlySpeed = 20.0f;
    tuning->OneCoinNum = 5;
    tuning->normalCoinNum = 20;
    tuning->flyBombCoin = tuning->HBombCoin = tuning->VBombCoin = tuning->ABombCoin = 7;

    ui = &engine::GameObject::Create("GameSceneUI").AddComponent<GameSceneUIManager>();
    ui->transform().SetPosition({0.0f, 6.0f, 0.0f});
    engine::GameObject& dialogRoot = engine::GameObject::Create("DialogManager");
    dialogs = &dialogRoot.AddComponent<DialogManagerTemp>();
    for (DialogType kind : {DialogType::CongratulationDlg, DialogType::GameLoseDlg}) {
      engine::GameObject& object = engine::GameObject::Create(DialogTypeName(kind), &dialogRoot.transform());
      BaseDialog& dialog = object.AddComponent<BaseDialog>();
      dialog.type = kind;
      object.SetActive(false);
      dialogs->dialogRegisterDic[kind] = &dialog;
    }
    bus = &engine::GameObject::Create("TimedBus").AddComponent<TimedBus>();
    bus->Listen({MessageDispatcherType::OpenDlg, MessageDispatcherType::GameEnd,
                 MessageDispatcherType::PlayerCanPlay});

    b.logic->currentBoard = b.board;
    b.logic->levelData.move = 5;
    b.loop->isCanRenderUpdateInGameScene = true;
    Step(1, kDt);
  }
  ~LevelEndTest() override { UserDataManager::Reset(); }

  // Three colour-1 pieces in the bottom row to collect, three others above them.
  void LayOutThreeToCollect() {
    b.SetTargets({3});
    for (int c = 0; c < 3; ++c) b.Place(1, 0, c);
    b.Place(2, 1, 0);
    b.Place(3, 1, 1);
    b.Place(2, 1, 2);
  }

  void RemoveBottomRow() {
    std::vector<ElementRemoveInfo> list;
    for (int c = 0; c < 3; ++c) list.emplace_back(&b.cell(0, c), false, true, false, 0.2f);
    BoardMessages::Logic(LogicMessageType::RemoveElementList,
                         RemoveElementListMessage(std::move(list), 0.0f, b.board, 0.0f, nullptr, -1));
  }

  // One frame. The render side plays the flights: a collected piece counts on arrival. What was
  // posted in a frame is still pending at its end, so each message is seen once here, and its
  // flight starts with the next frame's render step.
  void Frame() {
    Step(1, kDt);
    const float now = engine::Time::time();
    launched += posted;
    posted = 0;
    for (const RenderMessageEvent& m : b.render->renderMessageList) {
      if (m.type == RenderMessageType::StepToBomb) ++stepToBomb;
      if (m.type == RenderMessageType::CollectStandardElement) ++posted;
    }
    int shown = 0;
    for (int n : b.logic->levelData.targetList) shown += n;
    if (shown < shownBefore) {
      arrived += shownBefore - shown;
      lastArrival = now;
    }
    shownBefore = shown;
    if (b.board->movingCount() > 0 || GlobalVariables::FlyingGoldCoinCount > 0) lastBusy = now;
  }
  int InFlight() const { return launched - arrived; }

  bool FrameUntil(const std::function<bool()>& done, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  int BombsOnBoard() const {
    int n = 0;
    for (int r = 0; r < 2; ++r) {
      for (int c = 0; c < 3; ++c) {
        const Element* e = b.cell(r, c).element();
        if (e != nullptr && e->IsBomb()) ++n;
      }
    }
    return n;
  }

  testing_support::ScopedDataDir data;
  testing_support::ScopedTuning tuning;
  PieceBoard b{2, 3};
  GameSceneUIManager* ui = nullptr;
  DialogManagerTemp* dialogs = nullptr;
  TimedBus* bus = nullptr;
  int posted = 0;
  int launched = 0;
  int arrived = 0;
  int shownBefore = 0;
  float lastArrival = -1.0f;
  float lastBusy = 0.0f;
  int stepToBomb = 0;
};

TEST_F(LevelEndTest, WinsOnTheLastArrivalThenTurnsEveryMoveLeftIntoABombOnTheFreePieces) {
  LayOutThreeToCollect();
  RemoveBottomRow();
  ASSERT_TRUE(FrameUntil([&] { return InFlight() == 3; }));
  // All three are removed and flying: the level is won but not yet ended.
  EXPECT_TRUE(b.logic->isFinish);
  EXPECT_FALSE(b.logic->isFinishing);
  EXPECT_EQ(b.logic->levelData.targetListByCollect[0], 0);

  // Everything is collected, so the first piece to reach the counter starts the level end; the
  // later ones are only counted.
  ASSERT_TRUE(FrameUntil([&] { return b.logic->isFinishing; }));
  EXPECT_GE(arrived, 1) << "the level end starts with an arrival, not before";
  const float won = lastArrival;
  EXPECT_EQ(won, engine::Time::time());
  ASSERT_TRUE(FrameUntil([&] { return InFlight() == 0; }));
  EXPECT_EQ(b.logic->levelData.targetList[0], 0);
  const auto inputOff = bus->Times(MessageDispatcherType::PlayerCanPlay);
  EXPECT_NE(std::find(inputOff.begin(), inputOff.end(), won), inputOff.end()) << "input off on arrival";
  // Settled at once: level coins plus five move bombs of 7 coins each, and the record saved.
  EXPECT_EQ(UserDataManager::Instance().GetCoin(), 1000 + 20 + 5 * 7);
  EXPECT_EQ(UserDataManager::Instance().GetLevel(), 8);

  ASSERT_TRUE(FrameUntil([&] { return !bus->Opened(DialogType::CongratulationDlg).empty(); }));
  const float congratulated = bus->Opened(DialogType::CongratulationDlg).front();
  EXPECT_GE(congratulated - std::max(won, lastBusy), 0.5f);
  EXPECT_LE(congratulated - std::max(won, lastBusy), 0.5f + kSlack);
  EXPECT_TRUE(b.logic->BombToGold);

  // Five moves, three free plain pieces: exactly three become bombs, each one a used move.
  ASSERT_TRUE(FrameUntil([&] { return stepToBomb == 3 && BombsOnBoard() == 3; }));
  EXPECT_EQ(b.logic->TotleMoveCount(), 3);
  EXPECT_GE(engine::Time::time() - congratulated, 2.0f + 0.1f + 0.1f + 3 * 0.3f);

  ASSERT_TRUE(FrameUntil([&] { return BombsOnBoard() == 0; }));
  const float bombsGone = engine::Time::time();
  ASSERT_TRUE(FrameUntil([&] { return !bus->Times(MessageDispatcherType::GameEnd).empty(); }));
  const float ended = bus->Times(MessageDispatcherType::GameEnd).front();
  // Once the board has been still, with no coin in the air, for 0.5 s, the end is asked for
  // (input off) and follows after its own 0.5 s of stillness.
  // The display's own GameEnd handler turns input off again at the end; the ask came before.
  auto inputOffs = bus->Times(MessageDispatcherType::PlayerCanPlay);
  std::erase_if(inputOffs, [ended](float t) { return t >= ended; });
  ASSERT_FALSE(inputOffs.empty());
  const float asked = inputOffs.back();
  EXPECT_GE(ended - asked, 0.5f);
  EXPECT_LE(ended - asked, 0.5f + kSlack);
  EXPECT_GE(asked - lastBusy, 0.5f);
  EXPECT_GE(asked - bombsGone, 0.5f);
  EXPECT_FALSE(b.logic->BombAutoBomb());
  EXPECT_FALSE(b.logic->BombToGold);
  EXPECT_GT(ui->GetCollectGoldNum(), 20) << "the level's coins and the bombs' coins were counted";

  for (int i = 0; i < 200; ++i) Frame();
  EXPECT_EQ(bus->Times(MessageDispatcherType::GameEnd).size(), 1u);
  EXPECT_EQ(bus->Opened(DialogType::CongratulationDlg).size(), 1u);
  EXPECT_TRUE(bus->Opened(DialogType::GameLoseDlg).empty());
}

TEST_F(LevelEndTest, MovesOutnumberedByFreePiecesBecomeBombsOnAsManyPieces) {
  b.logic->levelData.move = 2;
  LayOutThreeToCollect();
  RemoveBottomRow();
  ASSERT_TRUE(FrameUntil([&] { return BombsOnBoard() == 2 && stepToBomb == 2; }));
  EXPECT_EQ(b.logic->TotleMoveCount(), 2);
  ASSERT_TRUE(FrameUntil([&] { return !bus->Times(MessageDispatcherType::GameEnd).empty(); }));
  EXPECT_EQ(stepToBomb, 2);
}

TEST_F(LevelEndTest, WonWithNoMovesLeftEndsAboutTwoPointOneSecondsAfterTheCongratulation) {
  LayOutThreeToCollect();
  RemoveBottomRow();
  ASSERT_TRUE(FrameUntil([&] { return InFlight() == 3; }));
  // The last move was the one that collected the last target: no loss is armed.
  b.logic->SetTotleMoveCount(5);
  ASSERT_TRUE(FrameUntil([&] { return !bus->Times(MessageDispatcherType::GameEnd).empty(); }));
  const auto congratulated = bus->Opened(DialogType::CongratulationDlg);
  ASSERT_EQ(congratulated.size(), 1u);
  const float gap = bus->Times(MessageDispatcherType::GameEnd).front() - congratulated.front();
  EXPECT_GE(gap, 2.1f);
  EXPECT_LE(gap, 2.1f + kSlack);
  EXPECT_EQ(stepToBomb, 0);
  EXPECT_EQ(b.logic->TotleMoveCount(), 5);
  EXPECT_EQ(UserDataManager::Instance().GetCoin(), 1000 + 20) << "no moves, no move bombs";
  EXPECT_TRUE(bus->Opened(DialogType::GameLoseDlg).empty());
}

TEST_F(LevelEndTest, OutOfMovesWithTargetsOpenLosesOnceTheBoardHasBeenStillForOneAndAHalfSeconds) {
  struct Case {
    const char* name;
    float busyFor;     // the board keeps moving this long after the last move
    bool wonMeanwhile;  // the targets are reached during the wait
  };
  const Case cases[] = {
      {"still board", 0.0f, false},
      {"the wait starts once the board is still", 0.6f, false},
      {"won during the wait: no loss", 0.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bus->entries.clear();
    b.logic->isFinish = false;
    b.logic->continueNum = 0;
    if (dialogs->GetDialog(DialogType::GameLoseDlg)->isOpenning) {
      dialogs->CloseDialog(DialogType::GameLoseDlg, false, false);
    }
    b.SetTargets({3, 0, 0, 0, 2});
    b.logic->levelData.targetList[0] = 2;  // one already arrived
    if (c.busyFor > 0.0f) b.board->SetmovingCount(b.board->movingCount() + 1);
    const float lastMove = engine::Time::time();
    bus->entries.clear();
    b.logic->SetTotleMoveCount(5);
    EXPECT_EQ(bus->Times(MessageDispatcherType::PlayerCanPlay).size(), 1u) << "input off at once";
    if (c.busyFor > 0.0f) {
      FrameUntil([&] { return engine::Time::time() - lastMove >= c.busyFor; });
      b.board->SetmovingCount(b.board->movingCount() - 1);
    }
    const float still = engine::Time::time();
    if (c.wonMeanwhile) {
      Frame();
      b.logic->isFinish = true;
    }
    for (int i = 0; i < 150; ++i) Frame();
    const auto lost = bus->Opened(DialogType::GameLoseDlg);
    if (c.wonMeanwhile) {
      EXPECT_TRUE(lost.empty());
      EXPECT_EQ(b.logic->continueNum, 0);
      continue;
    }
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_GE(lost.front() - still, 1.5f);
    EXPECT_LE(lost.front() - still, 1.5f + kSlack);
    EXPECT_EQ(b.logic->continueNum, 1);
    EXPECT_EQ(b.logic->target[0], 2) << "the colour still missing, in display order";
    EXPECT_EQ(b.logic->target[1], 2);
  }
}

}  // namespace
}  // namespace game
