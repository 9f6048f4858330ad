// The in-level settings panel and the quit-level dialog: leaving before anything was done gives
// the life back, leaving after a move or booster asks first, giving up lands on the retry
// screen with its analytics once per record.
#include "levelui/SettingPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/Recorder.h"
#include "core/app/GlobalVariables.h"
#include "core/app/SceneTransManager.h"
#include "core/record/UserDataManager.h"
#include "dialogs/BaseDialog.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/objects/GameObject.h"
#include "engine/input/Input.h"
#include "engine/objects/Prefabs.h"
#include "engine/objects/SceneManager.h"
#include "engine/loop/WallClock.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "level/GameLogic/GameLogic.h"
#include "levelui/EnterGameDlg.h"
#include "levelui/GameSceneUIManager.h"
#include "levelui/QuitLevelDlg.h"
#include "progression/LifeManager.h"
#include "support/BoardFixture.h"
#include "support/GameSceneFixture.h"

namespace game {
namespace {

// Runs the settings panel and the quit dialog against a real level scene, with the clock pinned to
// one instant so that times can be compared exactly. The fixture fills the user record, opens
// level 12 and shows the panel; the tests then call the button handlers directly or inject pointer
// presses. Exit either leaves for the castle at once or raises the quit dialog, depending on what
// was done in the level, and quitting from there leads to the retry screen. The outcome is read
// from the record, the dialog flags and the recorded analytics events.
constexpr int64_t kNowUnix = 1'798'372'800;

class InLevelSettings : public testing_support::GameSceneFixture {
 protected:
  InLevelSettings() {
    engine::WallClock::SetOverride([] { return engine::WallClock::TicksFromUnixSeconds(kNowUnix); });
    // Existing instances are destroyed before the templates are registered, so CreateDialog below
    // builds both dialogs afresh.
    for (DialogType type : {DialogType::QuitLevelDlg, DialogType::EnterGameDlg}) manager().DestroyDialog(type);
    QuitLevelDlg::RegisterPrefab();
    EnterGameDlg::RegisterPrefab();
    manager().CreateDialog(DialogType::QuitLevelDlg);
    manager().CreateDialog(DialogType::EnterGameDlg);
    SceneTransManager::RegisterPrefab();
    if (engine::GameObject* overlay = engine::Prefabs::Instantiate(std::string(SceneTransManager::kPrefabPath))) {
      // The overlay has to outlive the change from the game scene to the castle.
      engine::Object::DontDestroyOnLoad(overlay);
    }
    // An empty scene is enough here: the tests only look at the active scene's name.
    engine::SceneManager::RegisterScene("CastleScene", [](engine::Scene&) {});
    analytics::Recorder::Main().Clear();
    GlobalVariables::ChallenageNum = 0;
    UserData& r = record();
    r.level = 12;
    r.life = 3;
    r.musicEnabled = true;
    // Starting 100 seconds in the past makes a restarted recovery clock distinguishable from one
    // that was never touched.
    r.lifeConsumeTime = LifeManager::LocalSeconds() - 100;
    LevelData level = testing_support::TestLevel({testing_support::StripedBoard()});
    level.targetList.assign(LevelData::kTargetSlotCount, 0);
    level.targetList[1] = 10;
    level.move = 20;
    UseLevel(level, 12);
    OpenGameScene();
    Step(2, kDt);
    // The panel wakes the first time the settings button shows it.
    display().BtnSettingClicked();
    Step(1, kDt);
  }
  // The clock override and ChallenageNum are static and would carry over into the next test, so
  // both are put back once pending saves are done.
  ~InLevelSettings() override {
    UserDataManager::Instance().WaitForSaves();
    engine::WallClock::SetOverride({});
    GlobalVariables::ChallenageNum = -1;
  }

  static UserData& record() { return UserDataManager::Instance().userData(); }
  static SettingPanel& panel() {
    SettingPanel* p = SettingPanel::Instance();
    EXPECT_NE(p, nullptr);
    return *p;
  }
  static std::size_t Sent(const std::string& name) {
    std::size_t n = 0;
    for (const analytics::Event& e : analytics::Recorder::Main().Events()) n += e.name == name ? 1 : 0;
    return n;
  }
  bool Up(DialogType type) const { return dialog(type).isOpenning; }
  static bool InCastle() { return engine::SceneManager::GetActiveScene().name() == "CastleScene"; }
};

TEST_F(InLevelSettings, ExitBeforeAnyMoveGivesTheLifeBackAndReturnsToTheCastle) {
  // Read after the fixture has opened the level, so the check is relative to whatever count the
  // opening left.
  const int32_t attempts = GlobalVariables::ChallenageNum;
  panel().ExitBtnClick();
  EXPECT_EQ(record().life, 4);
  EXPECT_EQ(GlobalVariables::ChallenageNum, attempts - 1);
  EXPECT_FALSE(Up(DialogType::QuitLevelDlg));
  EXPECT_FALSE(panel().gameObject().activeSelf());
  ASSERT_TRUE(StepUntil(&InCastle, 400, kDt));
}

TEST_F(InLevelSettings, ExitWithUnlimitedLivesGivesNoLifeBack) {
  record().unlimitedLife = true;
  // The unlimited period starts at the pinned time and lasts 3600 seconds, so it is still running
  // when the exit is pressed.
  record().unlimitedLifeStartTM = kNowUnix;
  record().unlimitedLifeTM = 3600;
  panel().ExitBtnClick();
  EXPECT_EQ(record().life, 3);
}

TEST_F(InLevelSettings, ExitAfterABoosterOrAMoveAsksFirst) {
  // A non-zero DropUseNum is enough to count as having acted; no move is played.
  logic().DropUseNum = 1;
  panel().ExitBtnClick();
  EXPECT_TRUE(Up(DialogType::QuitLevelDlg));
  EXPECT_EQ(record().life, 3);
  // The extra 200 frames would expose a scene change that was merely delayed.
  Step(200, kDt);
  EXPECT_FALSE(InCastle());
}

TEST_F(InLevelSettings, ContinueClosesTheQuestionAndTheLevelGoesOn) {
  logic().DropUseNum = 1;
  panel().ExitBtnClick();
  SettleAnimations();
  QuitLevelDlg::Instance()->CloseBtnClick();
  SettleAnimations();
  EXPECT_FALSE(Up(DialogType::QuitLevelDlg));
  EXPECT_FALSE(Up(DialogType::EnterGameDlg));
}

// Giving up does not hand the life back: the count stays at 4, while lifeConsumeTime jumps from
// 100 seconds ago to the current time. With lives remaining, failLevel is sent but NoLifeLevel is
// not.
TEST_F(InLevelSettings, GivingUpOpensTheRetryScreenAndRestartsTheRecoveryClockAtFourLives) {
  record().life = 4;
  logic().DropUseNum = 1;
  panel().ExitBtnClick();
  SettleAnimations();
  QuitLevelDlg::Instance()->QuitBtnClick();
  EXPECT_TRUE(Up(DialogType::EnterGameDlg));
  EXPECT_EQ(EnterGameDlg::Instance()->showType, 2);
  EXPECT_EQ(record().lifeConsumeTime, LifeManager::LocalSeconds());
  EXPECT_EQ(record().life, 4);
  EXPECT_EQ(Sent("failLevel"), 1u);
  EXPECT_EQ(Sent("NoLifeLevel"), 0u);
}

TEST_F(InLevelSettings, NoLifeLevelIsReportedOncePerRecord) {
  record().life = 0;
  logic().DropUseNum = 1;
  for (int quit = 0; quit < 2; ++quit) {
    // Clears the retry screen left by the previous pass, so the second quit goes through the same
    // dialogs as the first.
    manager().CloseAllDialogs();
    panel().ExitBtnClick();
    SettleAnimations();
    QuitLevelDlg::Instance()->QuitBtnClick();
  }
  // Two quits give two failLevel events, but the no-life pair is sent on the first only, and
  // NoLifeLevelSend in the record is left set.
  EXPECT_EQ(Sent("failLevel"), 2u);
  EXPECT_EQ(Sent("NoLifeLevel"), 1u);
  EXPECT_EQ(Sent("NoLifeLevelCalculate"), 1u);
  EXPECT_TRUE(record().NoLifeLevelSend);
}

TEST_F(InLevelSettings, MusicSwitchFlipsTheSettingAndItsIcon) {
  // Its picture (or, without one, its colour) is the icon.
  const auto look = [] {
    const auto* image = panel().musicBtn->gameObject().GetComponent<engine::Image>();
    const engine::Color c = image->color();
    return (image->sprite() ? image->sprite()->name : std::string()) + " " + std::to_string(c.r) + "," +
           std::to_string(c.g) + "," + std::to_string(c.b);
  };
  const std::string on = look();
  panel().MusicBtnClick();
  EXPECT_FALSE(record().musicEnabled);
  EXPECT_NE(look(), on);
  panel().MusicBtnClick();
  EXPECT_TRUE(record().musicEnabled);
  EXPECT_EQ(look(), on);
}

TEST_F(InLevelSettings, APressOutsideThePanelClosesItAndOneOnItKeepsIt) {
  ASSERT_TRUE(panel().gameObject().activeSelf());
  // Down and up are injected with a frame stepped after each, so the press and the release are
  // processed in separate frames.
  const auto press = [this](engine::Vector2 at) {
    engine::Input::InjectPointer(at, engine::PointerState::Down, 0);
    Step(1, kDt);
    engine::Input::InjectPointer(at, engine::PointerState::Up, 0);
    Step(1, kDt);
  };
  const auto& rect = static_cast<const engine::RectTransform&>(panel().transform());
  press(engine::RectTransformUtility::ScreenCenter(rect));
  EXPECT_TRUE(panel().gameObject().activeSelf());
  press({100, 100});
  EXPECT_FALSE(panel().gameObject().activeSelf());
}

}  // namespace
}  // namespace game
