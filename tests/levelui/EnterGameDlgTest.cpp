// The level-start dialog: the life it takes, the boosters it consumes, the targets it counts
// from the map, the retry screen's combo step and the refused tournament start.
#include "levelui/EnterGameDlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analytics/Recorder.h"
#include "board/LevelLoader.h"
#include "board/LevelParseResult.h"
#include "core/text/LocalizationText.h"
#include "core/types/DropType.h"
#include "core/config/GameConfig.h"
#include "core/app/GlobalVariables.h"
#include "core/app/UpdateManager.h"
#include "core/record/UserDataManager.h"
#include "dialogs/BaseDialog.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "dialogs/GeneralPopUpDlg.h"
#include "engine/loop/WallClock.h"
#include "progression/LifeManager.h"
#include "support/BoardFixture.h"
#include "support/DialogScene.h"
#include "support/ScopedDataDir.h"

namespace game {
namespace {

// Opens the level-start dialog on a player record and a level file made for the test, presses its
// buttons and checks what was spent, shown and saved. The fixture fixes the clock, installs a
// level 40 player with five lives and rebuilds the dialog. A test then changes the record, calls
// Open, which writes the level file the dialog reads, and arms boosters or starts. Results are
// read from the record, the global level switches, the recorded events and a count of saves. Much
// of this state is static, so the fixture puts it back at the end.
constexpr int64_t kNowUnix = 1'798'372'800;

class EnterGame : public testing_support::DialogScene {
 protected:
  // The record goes in before the dialog is rebuilt, so the dialog never meets a player left by
  // another test. The event recorder is cleared and the save counter attached after the record is
  // set, which keeps the setup itself out of what the tests count.
  EnterGame() {
    engine::WallClock::SetOverride([] { return engine::WallClock::TicksFromUnixSeconds(kNowUnix); });
    UserDataManager::Reset();
    UserData start;
    start.level = 40;
    start.life = 5;
    start.tutorialProgress = 10;
    UserDataManager::Instance().SetUserData(start);
    UserDataManager::Instance().InitDesEncrypt({});
    engine::GameObject::Create("InitGame").AddComponent<UpdateManager>();
    manager().DestroyDialog(DialogType::EnterGameDlg);
    EnterGameDlg::RegisterPrefab();
    manager().CreateDialog(DialogType::EnterGameDlg);
    analytics::Recorder::Main().Clear();
    GlobalVariables::CurrentGameMode = GameMode::Normal;
    GlobalVariables::SetComboNum(0);
    savesToken = UserDataManager::Instance().UserDataCached.Add([this] { ++saves; });
  }
  // The save handler captures this, so it is removed before anything else is torn down. Pending
  // saves are waited for while dataDir still exists, because members are destroyed after this body
  // has run. The booster switches, game mode, tournament id and combo are static and would
  // otherwise carry over into the next test.
  ~EnterGame() override {
    UserDataManager::Instance().UserDataCached.Remove(savesToken);
    UserDataManager::Instance().WaitForSaves();
    UserDataManager::Reset();
    engine::WallClock::SetOverride({});
    GameConfig::CreateOneAreaBoom = false;
    GameConfig::CreateOneColorBoom = false;
    GameConfig::BeeLevel = 1;
    GlobalVariables::CurrentGameMode = GameMode::Normal;
    GlobalVariables::CurrentTournamentId.reset();
    GlobalVariables::SetComboNum(0);
  }

  static UserData& record() { return UserDataManager::Instance().userData(); }
  static EnterGameDlg& dlg() {
    EnterGameDlg* d = EnterGameDlg::Instance();
    EXPECT_NE(d, nullptr);
    return *d;
  }
  // The level file of level n, as the hot-fix copy the readers take first.
  static void WriteLevel(int n, const LevelData& level) {
    const std::filesystem::path path = LevelLoader::OverridePath(n);
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // dialog reads a complete file.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << level.ToText();
  }
  // A playable 5 x 5 level whose targets are `counts` by slot.
  static LevelData PlainLevel(const std::vector<int>& counts) {
    LevelData level = testing_support::TestLevel({testing_support::StripedBoard()});
    level.targetList.assign(LevelData::kTargetSlotCount, 0);
    for (std::size_t i = 0; i < counts.size(); ++i) level.targetList[i] = counts[i];
    return level;
  }
  // The file is written for the level in the record at this moment, so a test must set
  // record().level before calling Open. The argument goes to the dialog as its show data; the
  // retry tests pass an int32_t.
  void Open(std::any obj = {}) {
    WriteLevel(record().level, PlainLevel({0, 20}));
    ShowSettled(DialogType::EnterGameDlg, std::move(obj));
  }
  bool Up(DialogType type) const { return dialog(type).isOpenning; }
  static std::vector<analytics::Event> Events(const std::string& name) {
    std::vector<analytics::Event> found;
    for (const analytics::Event& e : analytics::Recorder::Main().Events()) {
      if (e.name == name) found.push_back(e);
    }
    return found;
  }

  // As a member it is built before the fixture's constructor body and destroyed after the
  // destructor body, so it spans the whole life of the record and the level files.
  testing_support::ScopedDataDir dataDir;
  // Counts the record's save notices; a start that goes through makes one, a refused start none.
  int saves = 0;
  int savesToken = 0;
};

struct LifeCase {
  int lives;
  bool unlimited;
  int livesAfter;
  bool stamped;  // lifeConsumeTime set to now
};

class EnterGameLives : public EnterGame, public testing::WithParamInterface<LifeCase> {};

// Taking a life from a full stock of 5 starts the refill clock at the current time. With 3 lives
// the clock is already running and must keep its old value, or the player would lose the waiting
// done so far. Unlimited life, here an hour from now, lets a start through at 0 lives and takes
// nothing, yet the start is still saved once.
TEST_P(EnterGameLives, StartTakesALifeAndStampsAFullStock) {
  const LifeCase& c = GetParam();
  record().life = c.lives;
  record().unlimitedLife = c.unlimited;
  record().unlimitedLifeStartTM = kNowUnix;
  record().unlimitedLifeTM = c.unlimited ? 3600 : -1;
  // A marker value: finding 1234 afterwards proves that the start left the clock alone.
  record().lifeConsumeTime = 1234;
  Open();
  dlg().StartBtnClick();
  EXPECT_EQ(record().life, c.livesAfter);
  EXPECT_EQ(record().lifeConsumeTime, c.stamped ? LifeManager::LocalSeconds() : 1234);
  EXPECT_FALSE(Up(DialogType::GetLifeDlg));
  EXPECT_EQ(saves, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, EnterGameLives,
                         testing::Values(LifeCase{5, false, 4, true}, LifeCase{3, false, 2, false},
                                         LifeCase{0, true, 0, false}));

TEST_F(EnterGame, NoLifeOpensTheLivesDialogInsteadAndSavesNothing) {
  record().life = 0;
  Open();
  dlg().StartBtnClick();
  EXPECT_EQ(record().life, 0);
  EXPECT_TRUE(Up(DialogType::GetLifeDlg));
  EXPECT_FALSE(Up(DialogType::EnterGameDlg));
  EXPECT_EQ(saves, 0);
}

// One press of booster slot k on the given level. When consumed is false, the level is the one on
// which that slot is free, and item is then not compared.
struct BoosterCase {
  int k;
  int level;
  bool consumed;
  const char* item;
};

class EnterGameBoosters : public EnterGame, public testing::WithParamInterface<BoosterCase> {};

// Each slot starts with 2 in stock, so a paid use leaves 1 in the pressed slot and 2 in the
// others. On a free level all three stay at 2, no use is reported and the free mark shows.
TEST_P(EnterGameBoosters, AnArmedBoosterIsTakenExceptOnItsFreeLevel) {
  const BoosterCase& c = GetParam();
  record().level = c.level;
  record().bombNumber = 2;
  record().rainBowBallNumber = 2;
  record().doubleBeesNumber = 2;
  Open();
  dlg().ItemBtnClick(c.k);
  EXPECT_EQ(dlg().selectIndex[static_cast<std::size_t>(c.k)], 1);
  dlg().StartBtnClick();
  // Listed in slot order, so that the index k means the same here as in ItemBtnClick and
  // selectIndex.
  const int32_t owned[] = {record().bombNumber, record().rainBowBallNumber, record().doubleBeesNumber};
  for (int k = 0; k < 3; ++k) EXPECT_EQ(owned[k], k == c.k && c.consumed ? 1 : 2) << "slot " << k;
  const auto uses = Events("useItem");
  if (!c.consumed) {
    EXPECT_TRUE(uses.empty());
    EXPECT_TRUE(dlg().FreeArray[static_cast<std::size_t>(c.k)]->activeSelf());
    return;
  }
  ASSERT_EQ(uses.size(), 1u);
  EXPECT_EQ(uses[0].attributes.at("item"), c.item);
  EXPECT_EQ(uses[0].attributes.at("amount"), "1");
  EXPECT_EQ(uses[0].attributes.at("price"), "600");
}

// The free levels are 14, 25 and 34 for slots 0, 1 and 2. Level 40 is free for none of them, so
// the same presses are paid for there.
INSTANTIATE_TEST_SUITE_P(Cases, EnterGameBoosters,
                         testing::Values(BoosterCase{0, 14, false, "TNT"}, BoosterCase{1, 25, false, "Crown"},
                                         BoosterCase{2, 34, false, "Bee"}, BoosterCase{0, 40, true, "TNT"},
                                         BoosterCase{1, 40, true, "Crown"}, BoosterCase{2, 40, true, "Bee"}));

TEST_F(EnterGame, ArmingSetsTheLevelSwitchesAndAnotherShowDisarms) {
  record().bombNumber = 1;
  record().doubleBeesNumber = 1;
  Open();
  dlg().FirstBtnClick();
  dlg().ThirdBtnClick();
  EXPECT_TRUE(GameConfig::CreateOneAreaBoom);
  EXPECT_EQ(GameConfig::BeeLevel, 2);
  EXPECT_TRUE(dlg().selectImageArray[0]->gameObject().activeSelf());
  // The dialog is closed with a booster still armed and without a start, so nothing is spent. The
  // next show has to clear the switches itself, since they are static and would give the next
  // level a bonus.
  dlg().Close(true);
  SettleAnimations();
  Open();
  EXPECT_FALSE(GameConfig::CreateOneAreaBoom);
  EXPECT_EQ(GameConfig::BeeLevel, 1);
  EXPECT_FALSE(dlg().selectImageArray[0]->gameObject().activeSelf());
  // After the second show nothing is armed, so this start takes no booster and the stock stays at
  // 1.
  dlg().StartBtnClick();
  EXPECT_EQ(record().bombNumber, 1);
  EXPECT_TRUE(Events("useItem").empty());
}

TEST_F(EnterGame, PressingAnArmedBoosterWithNoneLeftDisarmsAndOpensThePurchase) {
  record().bombNumber = 1;
  Open();
  dlg().FirstBtnClick();
  ASSERT_TRUE(GameConfig::CreateOneAreaBoom);
  // Empties the stock behind the open dialog. The second press then finds an armed slot with
  // nothing to spend: it drops the choice to -1 and offers the purchase in place of this dialog.
  record().bombNumber = 0;
  dlg().FirstBtnClick();
  EXPECT_FALSE(GameConfig::CreateOneAreaBoom);
  EXPECT_EQ(dlg().selectIndex[0], -1);
  EXPECT_TRUE(Up(DialogType::BuyInGameDlg));
  EXPECT_FALSE(dlg().gameObject().activeSelf());
}

TEST_F(EnterGame, LockedSlotsBelowTheirLevelShowTheLock) {
  // Level 20 lies between the first two slots' levels: slot 0 is open and, with none owned, shows
  // the buy mark, while slot 1 is still locked and hides its number.
  record().level = 20;
  Open();
  EXPECT_FALSE(dlg().itemUnlockImageArray[0]->transform().parent()->gameObject().activeSelf());
  EXPECT_TRUE(dlg().itemUnlockImageArray[1]->transform().parent()->gameObject().activeSelf());
  EXPECT_FALSE(dlg().itemNumImageArray[1]->gameObject().activeSelf());
  EXPECT_TRUE(dlg().itemBuyImageArray[0]->gameObject().activeSelf());
}

TEST_F(EnterGame, GrassAndCloudCountsComeFromTheMap) {
  testing_support::TestBoard b;
  b.rowsTopFirst = {{600, 1, -1, 641, 142}};
  LevelData level = testing_support::TestLevel({b});
  level.targetList.assign(LevelData::kTargetSlotCount, 0);
  // These counts are deliberately wrong for the map. The dialog must show 2 and 2, counted from
  // the board, and not the 9 and 7 in the file.
  level.targetList[8] = 9;
  level.targetList[11] = 7;
  ASSERT_EQ(level.boardData.at(0).map, (std::vector<int>{600, 1, -1, 641, 142}));
  record().level = 40;
  WriteLevel(40, level);
  // A file that does not parse would show no targets, so this check tells a bad test level apart
  // from a wrong count.
  ASSERT_TRUE(LevelData::Parse(level.ToText(), "grass").ok()) << LevelData::Parse(level.ToText(), "grass").error;
  ShowSettled(DialogType::EnterGameDlg);
  EXPECT_EQ(dlg().firstTargetText->text(), "2");
  EXPECT_EQ(dlg().secondTargetText->text(), "2");
  // The running counts are back at 0 once the texts are set, so another show starts counting
  // afresh instead of adding to these.
  EXPECT_EQ(dlg().GrassNum, 0);
  EXPECT_EQ(dlg().CloudNum, 0);
}

TEST_F(EnterGame, TargetSlotsFollowTheLevelsTargets) {
  struct Case {
    std::vector<int> counts;
    bool first, second;
    std::string firstText;
  };
  // The slots fill in list order and skip zeros. The second case has three targets, 4, 9 and 5,
  // but the dialog has two places, and the first of them shows 4.
  const Case cases[] = {
      {{0, 0, 30}, true, false, "30"},
      {{0, 4, 0, 9, 5}, true, true, "4"},
      {{}, false, false, ""},
  };
  for (const Case& c : cases) {
    WriteLevel(40, PlainLevel(c.counts));
    ShowSettled(DialogType::EnterGameDlg);
    EXPECT_EQ(dlg().targetItem1->activeSelf(), c.first);
    EXPECT_EQ(dlg().targetItem2->activeSelf(), c.second);
    if (c.first) EXPECT_EQ(dlg().firstTargetText->text(), c.firstText);
    // Two are read from the right, as the level's bar and the target notice show them.
    if (c.second) EXPECT_GT(dlg().targetItem1->transform().localPosition().x, dlg().targetItem2->transform().localPosition().x);
    dlg().Close(true);
    SettleAnimations();
  }
}

TEST_F(EnterGame, ABrokenLevelFileShowsNoTargetsAndTheDialogStillStarts) {
  const std::filesystem::path path = LevelLoader::OverridePath(4000);
  std::filesystem::create_directories(path.parent_path());
  // The JSON stops in the middle, so parsing fails. The start must not depend on the targets: the
  // life still goes from 5 to 4.
  std::ofstream(path) << "{\"move\": ";
  record().level = 4000;
  ShowSettled(DialogType::EnterGameDlg);
  EXPECT_FALSE(dlg().targetItem1->activeSelf());
  dlg().StartBtnClick();
  EXPECT_EQ(record().life, 4);
}

TEST_F(EnterGame, ComboLevelDropsOnceAtTheRetryShowAndAgainAtTheStart) {
  record().isComboing = true;
  struct Case {
    bool start;
    int after;
  };
  // Both cases begin at 3 and drop to 2 when the retry screen shows. Starting takes one more step,
  // to 1, while closing leaves 2. Either way showType returns to 0, so the next show is not taken
  // for a retry.
  for (const Case c : {Case{true, 1}, Case{false, 2}}) {
    GlobalVariables::SetComboNum(3);
    Open(int32_t{2});
    EXPECT_EQ(GlobalVariables::ComboNum(), 2);
    EXPECT_TRUE(dlg().retry);
    EXPECT_TRUE(dlg().Combo_->activeSelf());
    if (c.start) {
      dlg().StartBtnClick();
    } else {
      dlg().Close(true);
    }
    EXPECT_EQ(GlobalVariables::ComboNum(), c.after);
    EXPECT_EQ(dlg().showType, 0);
    manager().CloseAllDialogs();
    SettleAnimations();
  }
}

TEST_F(EnterGame, TheRetryScreenPausesTheGameAndSaysRetry) {
  Open(int32_t{1});
  EXPECT_EQ(dlg().showType, 1);
  EXPECT_TRUE(UpdateManager::Instance()->isPause);
  EXPECT_EQ(dlg().playText->KeyString, "EnterGameDlg_Retry");
  // Closing must lift the pause, because it is held by the UpdateManager and not by the dialog.
  dlg().Close(false);
  EXPECT_FALSE(UpdateManager::Instance()->isPause);
}

TEST_F(EnterGame, ARefusedTournamentStartShowsTheConnectionPopUpAndTakesNothing) {
  GlobalVariables::CurrentGameMode = GameMode::Tournament;
  GlobalVariables::CurrentTournamentId = "weekly";
  GlobalVariables::TournamentLevelOverride = 0;
  record().bombNumber = 2;
  Open();
  EXPECT_TRUE(dlg().tournamentSection->activeSelf());
  EXPECT_FALSE(dlg().normalSection->activeSelf());
  // Arms a booster first, so the test can show that a refused start spends neither the booster nor
  // a life.
  dlg().FirstBtnClick();
  dlg().StartBtnClick();
  // The refusal arrives some frames after the press, so the test steps until the pop-up is up. By
  // then the loading dialog must be gone, or it would cover the message.
  ASSERT_TRUE(StepUntil([this] { return Up(DialogType::GeneralPopUpDlg); }, 200));
  EXPECT_EQ(record().bombNumber, 2);
  EXPECT_EQ(record().life, 5);
  EXPECT_EQ(saves, 0);
  EXPECT_TRUE(Events("useItem").empty());
  EXPECT_FALSE(Up(DialogType::LoadingDlg));
}

}  // namespace
}  // namespace game
