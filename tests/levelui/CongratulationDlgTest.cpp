// The level-complete banner: its slide, its rest, the tap it takes only after sliding in, and
// the skip prompt it arms 2.5 s after leaving on bigger levels with something left to play.
#include "levelui/CongratulationDlg.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/record/UserDataManager.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/audio/AudioLog.h"
#include "engine/ui/Button.h"
#include "level/GameLogic/GameLogic.h"
#include "levelui/GameSceneUIManager.h"
#include "support/BoardFixture.h"
#include "support/GameSceneFixture.h"

namespace game {
namespace {

constexpr int kSlideFrames = 45;  // 0.7 s and a frame at 1/64 s

class Congratulation : public testing_support::GameSceneFixture {
 protected:
  Congratulation() {
    manager().DestroyDialog(DialogType::CongratulationDlg);
    CongratulationDlg::RegisterPrefab();
    manager().CreateDialog(DialogType::CongratulationDlg);
  }
  void Open(int levelToPlay) {
    LevelData level = testing_support::TestLevel({testing_support::StripedBoard()});
    level.targetList.assign(LevelData::kTargetSlotCount, 0);
    level.targetList[1] = 10;
    level.move = 20;
    UseLevel(level, levelToPlay);
    OpenGameScene();
    // The level is in play: the target notice has come and gone.
    ASSERT_TRUE(StepUntilNoticeWaits());
    Tap();
    ASSERT_TRUE(StepUntil([this] { return !manager().IsDialogShowing(); }, 200, kDt));
  }
  void Show() {
    manager().CloseAllDialogs();
    manager().ShowDialog(DialogType::CongratulationDlg, {}, DialogType::None);
  }
  static CongratulationDlg& banner() { return *CongratulationDlg::Instance(); }
  bool Up() const { return dialog(DialogType::CongratulationDlg).isOpenning; }
};

TEST_F(Congratulation, SlidesInRestsAndLeavesOnItsOwnAfterOneSecond) {
  Open(12);
  Show();
  EXPECT_EQ(engine::AudioLog::CountPlays("congratulations"), 1u);
  EXPECT_FALSE(banner().isCanCheck);
  Step(kSlideFrames, kDt);
  EXPECT_TRUE(banner().isCanCheck);
  EXPECT_NEAR(banner().BG->localPosition().y, 0.0f, 1e-3f);
  // 1 s after the show the banner slides out; 0.7 s later it is closed.
  int frames = kSlideFrames;
  while (banner().isCanCheck && frames < 400) {
    Step(1, kDt);
    ++frames;
  }
  EXPECT_LE(frames, 66);
  EXPECT_FALSE(banner().isCanCheck);
  Step(kSlideFrames + 1, kDt);
  EXPECT_FALSE(Up());
  EXPECT_NEAR(banner().BG->localPosition().y, banner().pos.y, 1e-3f);
}

TEST_F(Congratulation, ATapDuringTheSlideInIsIgnored) {
  Open(12);
  Show();
  Step(10, kDt);
  Tap();
  Step(kSlideFrames - 12, kDt);
  EXPECT_TRUE(Up());
  EXPECT_TRUE(banner().isCanCheck);
  Tap();
  EXPECT_FALSE(banner().isCanCheck);
}

TEST_F(Congratulation, HidesTheSettingsPanelAndDisablesItsButton) {
  Open(12);
  display().BtnSettingClicked();
  Show();
  EXPECT_FALSE(display().settingPanel->activeSelf());
  EXPECT_FALSE(display().btnSetting->GetComponent<engine::Button>()->enabled());
}

struct SkipCase {
  int levelToPlay;
  bool allMovesUsed;
  bool prompt;
};

class CongratulationSkip : public Congratulation, public testing::WithParamInterface<SkipCase> {};

TEST_P(CongratulationSkip, ThePromptComesTwoAndAHalfSecondsAfterTheBannerWhenThereIsSomethingToPlay) {
  const SkipCase& c = GetParam();
  Open(c.levelToPlay);
  if (c.allMovesUsed) logic().SetTotleMoveCount(logic().levelData.move);
  Show();
  ASSERT_TRUE(StepUntil([this] { return !Up(); }, 400, kDt));
  Step(158, kDt);  // 2.47 s
  EXPECT_FALSE(display().isCanSkipFinish());
  Step(4, kDt);
  EXPECT_EQ(display().isCanSkipFinish(), c.prompt);
}

INSTANTIATE_TEST_SUITE_P(Cases, CongratulationSkip,
                         testing::Values(SkipCase{12, false, true}, SkipCase{6, false, false},
                                         SkipCase{12, true, false}));

}  // namespace
}  // namespace game
