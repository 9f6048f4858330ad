// The end of a level on the controller: the lose action (the failure events, the target
// snapshot at the first loss, the count of losses, the lose screen) and the GameEnd handler
// (the pause, the board's fade, the win screen 0.35 s later).
#include "level/GameLogic/GameLogic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "legacy/NetworkConfig.h"
#include "analytics/Recorder.h"
#include "core/app/GlobalVariables.h"
#include "core/events/MessageDispatcher.h"
#include "core/app/UpdateManager.h"
#include "core/record/UserDataManager.h"
#include "dialogs/BaseDialog.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/system/Application.h"
#include "engine/objects/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/loop/WallClock.h"
#include "support/BusRecorder.h"
#include "support/EngineFixture.h"
#include "support/PieceBoard.h"
#include "support/ScopedDataDir.h"

namespace game {
namespace {

// Calls LoseAction and GameEnd directly on a controller with a one-cell board, with no level
// played. What they did is read back from the controller's own fields, the analytics recorder, the
// message bus and the file of kept failure lines. The player record, the global variables and the
// recorder outlive a test, so the fixture sets them up afresh each time. Timed checks count frames
// of 1/64 s.
constexpr float kDt = 1.0f / 64.0f;

// Counts what has been recorded since the last Clear, so a test that loops over cases has to clear
// the recorder in between.
int EventCount(const std::string& name) {
  const auto events = analytics::Recorder::Main().Events();
  return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const analytics::Event& e) { return e.name == name; }));
}

class LevelEndOnTheController : public testing_support::EngineFixture {
 protected:
  // The members exist before this body runs, so the scoped data directory is already in place when
  // the record is set. The record starts with a life left and modest coins and scrolls, which
  // keeps the out-of-lives and rich-record branches off until a test asks for them.
  LevelEndOnTheController() {
    GlobalVariables::Reset();
    UserDataManager::Reset();
    UserData record;
    record.level = 9;
    record.life = 2;
    record.coin = 300;
    record.scrollNum = 2;
    UserDataManager::Instance().SetUserData(record);
    analytics::Recorder::Main().Clear();

    engine::GameObject& dialogRoot = engine::GameObject::Create("DialogManager");
    dialogs = &dialogRoot.AddComponent<DialogManagerTemp>();
    // Plain BaseDialog objects stand in for the two end screens, registered by hand and inactive,
    // so opening one runs none of the real screen's code.
    for (DialogType kind : {DialogType::GameWinDlg, DialogType::GameLoseDlg}) {
      engine::GameObject& object = engine::GameObject::Create(DialogTypeName(kind), &dialogRoot.transform());
      BaseDialog& dialog = object.AddComponent<BaseDialog>();
      dialog.type = kind;
      object.SetActive(false);
      dialogs->dialogRegisterDic[kind] = &dialog;
    }
    bus = &testing_support::BusRecorder::Create({MessageDispatcherType::OpenDlg, MessageDispatcherType::PlayerCanPlay});
    b.logic->currentBoard = b.board;
    b.logic->boardArray = {b.board};
    b.logic->levelData.move = 10;
    GlobalVariables::LevelStartTime = engine::WallClock::LocalTicks() / engine::WallClock::kTicksPerSecond;
    Step(1, kDt);
  }
  // Pending saves have to finish first: the members, the scoped data directory among them, are
  // destroyed after this body, and a late save would outlive its directory.
  ~LevelEndOnTheController() override {
    UserDataManager::Instance().WaitForSaves();
    UserDataManager::Reset();
    GlobalVariables::Reset();
  }

  // The pointer form of any_cast gives null for an argument of another type instead of throwing,
  // so such messages are skipped.
  int Opened(DialogType kind) const {
    int n = 0;
    for (const auto& m : bus->messages()) {
      const auto* opened = std::any_cast<DialogType>(&m.arg);
      if (m.type == MessageDispatcherType::OpenDlg && opened != nullptr && *opened == kind) ++n;
    }
    return n;
  }
  // A file that was never written reads as an empty string, which is how a test sees that no
  // failure was kept.
  static std::string FailFile() {
    std::ifstream in(engine::Application::persistentDataPath() + std::string(NetworkConfig::LevelDataFile),
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  testing_support::ScopedDataDir data;
  testing_support::PieceBoard b{1, 1};
  DialogManagerTemp* dialogs = nullptr;
  testing_support::BusRecorder* bus = nullptr;
};

TEST_F(LevelEndOnTheController, TwoLossesSendFailLevelOnceAndKeepTheFirstSnapshotOfTheTargets) {
  // The snapshot moves the non-zero counts to the front in their order and leaves zeros behind
  // them: {0, 4, 0, 2} becomes {4, 2, 0, 0}.
  b.SetTargets({0, 4, 0, 2});
  b.logic->LoseAction();
  EXPECT_EQ(b.logic->target, (std::vector<int32_t>{4, 2, 0, 0})) << "missing counts in display order";
  EXPECT_EQ(b.logic->continueNum, 1);
  EXPECT_EQ(Opened(DialogType::GameLoseDlg), 1);

  // Extra moves were bought and some targets came in before the moves ran out again.
  dialogs->CloseAllDialogs();
  // A snapshot taken again at the second loss would be {1, 0, 0, 0}, so the unchanged {4, 2, 0, 0}
  // below shows that the first one is kept.
  b.logic->levelData.targetList = {0, 1, 0, 0};
  b.logic->LoseAction();
  EXPECT_EQ(b.logic->continueNum, 2) << "the lose screen prices its offer by this";
  EXPECT_EQ(b.logic->target, (std::vector<int32_t>{4, 2, 0, 0}));
  EXPECT_EQ(EventCount("failLevel"), 1);
  EXPECT_EQ(Opened(DialogType::GameLoseDlg), 2);

  // No report address is set here, so both failure lines are kept: with the same counts.
  const std::string kept = FailFile();
  // A bar separates the kept lines. The second part runs to the end of the file, so it has to end
  // in the same counts with nothing after them.
  const std::size_t bar = kept.find('|');
  ASSERT_NE(bar, std::string::npos) << kept;
  const std::string first = kept.substr(0, bar);
  const std::string second = kept.substr(bar + 1);
  EXPECT_TRUE(first.ends_with(",4,2,0,0,0")) << first;
  EXPECT_TRUE(second.ends_with(",4,2,0,0,0")) << second;
}

TEST_F(LevelEndOnTheController, ALevelWonDuringTheLastWaitIsNeverAlsoLost) {
  b.SetTargets({3});
  // With the level finished LoseAction must leave no trace at all: no loss counted, no screen, no
  // event and no kept line.
  b.logic->isFinish = true;
  b.logic->LoseAction();
  EXPECT_EQ(b.logic->continueNum, 0);
  EXPECT_EQ(Opened(DialogType::GameLoseDlg), 0);
  EXPECT_EQ(EventCount("failLevel"), 0);
  EXPECT_EQ(FailFile(), "");
}

TEST_F(LevelEndOnTheController, OutOfLivesIsReportedOncePerPlayer) {
  UserDataManager::Instance().userData().life = 0;
  b.SetTargets({3});
  b.logic->LoseAction();
  // The second loss finds NoLifeLevelSend already set in the record, so neither event goes out
  // again. The flag must also appear among the record's changes.
  b.logic->LoseAction();
  EXPECT_EQ(EventCount("NoLifeLevel"), 1);
  EXPECT_EQ(EventCount("NoLifeLevelCalculate"), 1);
  EXPECT_TRUE(UserDataManager::Instance().userData().NoLifeLevelSend);
  EXPECT_TRUE(UserDataManager::Instance().GetChanges().contains("NoLifeLevelSend"));
}

TEST_F(LevelEndOnTheController, RichRecordsSendNoLossEventsButStillLose) {
  const struct {
    int coins, scrolls;
    bool sent;
  } cases[] = {{4'999'999, 999, true}, {5'000'000, 2, false}, {300, 1000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coins);
    analytics::Recorder::Main().Clear();
    UserData& record = UserDataManager::Instance().userData();
    record.coin = c.coins;
    record.scrollNum = c.scrolls;
    record.life = 0;
    // Left set by the first case, this flag would hold back NoLifeLevel in the later ones and hide
    // whether the coin or scroll limit did it.
    record.NoLifeLevelSend = false;
    b.logic->continueNum = 0;
    b.SetTargets({3});
    b.logic->LoseAction();
    EXPECT_EQ(EventCount("failLevel"), c.sent ? 1 : 0);
    EXPECT_EQ(EventCount("NoLifeLevel"), c.sent ? 1 : 0);
    EXPECT_EQ(b.logic->continueNum, 1);
  }
}

TEST_F(LevelEndOnTheController, GameEndPausesFadesTheBoardAndOpensTheWinScreenAfterAShortWait) {
  // Hung under the board so that the fade reaches it; its alpha shows how far the fade has come.
  auto& sprite = engine::GameObject::Create("Piece", &b.board->transform()).AddComponent<engine::SpriteRenderer>();
  // Both start with values that differ from the cleared state, so the checks below can tell that
  // GameEnd reset them.
  GlobalVariables::ChallenageNum = 3;
  GlobalVariables::probabilityList = std::vector<int32_t>{20, 20};
  b.logic->GameEnd(MessageDispatcherType::GameEnd, {});

  EXPECT_TRUE(b.loop->isPause);
  EXPECT_EQ(GlobalVariables::ChallenageNum, -1);
  EXPECT_FALSE(GlobalVariables::probabilityList.has_value());
  EXPECT_EQ(bus->Count(MessageDispatcherType::PlayerCanPlay), 1);
  const auto events = analytics::Recorder::Main().Events();
  const auto resource = std::find_if(events.begin(), events.end(), [](const analytics::Event& e) {
    return e.kind == analytics::EventKind::Resource;
  });
  ASSERT_NE(resource, events.end());
  EXPECT_EQ(resource->name, "level");
  // The level number in the player's record, set to 9 by the fixture.
  EXPECT_EQ(resource->value, 9.0f);
  EXPECT_EQ(resource->attributes.at("flow"), "Source");

  // 0.34 s: still fading, nothing open.
  Step(22, kDt);
  EXPECT_EQ(Opened(DialogType::GameWinDlg), 0);
  EXPECT_TRUE(b.board->gameObject().activeSelf());
  EXPECT_GT(sprite.color().a, 0.0f);
  // 25 frames in all, about 0.39 s: past the 0.35 s wait but short of the 0.5 s fade. The board is
  // switched off here while its sprites are still fading.
  Step(3, kDt);
  EXPECT_EQ(Opened(DialogType::GameWinDlg), 1);
  EXPECT_FALSE(b.board->gameObject().activeSelf());
  EXPECT_EQ(EventCount("winLevel"), 1);
  // At 35 frames, about 0.55 s, the alpha has reached zero although the board is already inactive,
  // so the fade must not depend on the board being active. The win screen must not open a second
  // time either.
  Step(10, kDt);
  EXPECT_EQ(sprite.color().a, 0.0f) << "sprites fade over 0.5 s";
  EXPECT_EQ(Opened(DialogType::GameWinDlg), 1);
}

TEST_F(LevelEndOnTheController, ARichRecordStillSendsWinLevelButNoResourceEvent) {
  // Exactly at the coin limit that also silences failLevel; winLevel is not bound by it.
  UserDataManager::Instance().userData().coin = 5'000'000;
  b.logic->GameEnd(MessageDispatcherType::GameEnd, {});
  // 30 frames are about 0.47 s, enough for the delayed part of GameEnd to have run.
  Step(30, kDt);
  const auto events = analytics::Recorder::Main().Events();
  EXPECT_TRUE(std::none_of(events.begin(), events.end(),
                           [](const analytics::Event& e) { return e.kind == analytics::EventKind::Resource; }));
  EXPECT_EQ(EventCount("winLevel"), 1);
}

}  // namespace
}  // namespace game
