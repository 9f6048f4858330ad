// The stage reward dialog: the box after 1.5 s, the first tap opens it and shows the awards, the
// second grants them and starts the next stage, later taps do nothing.
#include <gtest/gtest.h>

#include "castle/interface/StageRewardDlg.h"
#include "engine/input/Input.h"
#include "engine/system/Resources.h"
#include "engine/loop/WallClock.h"
#include "support/TaskScreensScene.h"

namespace {

using game::DialogType;

class StageReward : public testing_support::TaskScreensScene {
 protected:
  // The record is filled before the castle starts, with four tasks finished and a span of
  // unlimited lives that began now and lasts 600 s. The running span matters, because the award
  // then has to extend it rather than start a new one.
  StageReward() {
    record().finishTaskString = "1;2;3;4;";
    record().coin = 100;
    record().unlimitedLife = true;
    record().unlimitedLifeStartTM = engine::WallClock::UnixSeconds();
    record().unlimitedLifeTM = 600;
    StartCastle();
    ShowSettled(DialogType::StageRewardDlg);
  }
  // Press and release each get a frame of their own, so the dialog can see the pointer go down
  // before it comes up.
  static void Tap() {
    engine::Input::InjectPointer({5, 5}, engine::PointerState::Down);
    Step();
    engine::Input::InjectPointer({5, 5}, engine::PointerState::Up);
    Step();
  }
  static game::StageRewardDlg& dlg() { return *game::StageRewardDlg::Instance(); }
};

TEST_F(StageReward, TwoTapsGrantTheStageAwardsAndStartTheNextStage) {
  // The wait is needed because a tap before the box animation ends does not open the box.
  StepUntil([] { return dlg().animFinished; }, 200);
  EXPECT_TRUE(dlg().boxImage->activeSelf());
  Tap();
  StepUntil([] { return dlg().rewardShowFinish; }, 200);
  ASSERT_EQ(dlg().rewardItems.size(), 3u);
  EXPECT_EQ(dlg().rewardItems[0]->detailText->text(), "500");
  EXPECT_EQ(dlg().rewardItems[1]->detailText->text(), "30:00");
  EXPECT_EQ(dlg().rewardItems[2]->detailText->text(), "x1");
  // Opening the box only displays the awards, so the coins are still 100 here. The second tap adds
  // the 500.
  EXPECT_EQ(record().coin, 100);
  Tap();
  EXPECT_EQ(record().coin, 600);
  // The award of 30 minutes is added to the span already running: 600 + 30 x 60 = 2400 s.
  EXPECT_EQ(record().unlimitedLifeTM, 2400);
  EXPECT_EQ(record().rainBowBallNumber, 1);
  EXPECT_EQ(record().stage, 4);
  EXPECT_EQ(record().finishTaskString, "");
  EXPECT_EQ(record().currDoTaskString, "");
  // A third tap must not grant again, which would show as 1100 coins or a stage above 4.
  Tap();
  Step(60);
  EXPECT_EQ(record().stage, 4);
  EXPECT_EQ(record().coin, 600);
  EXPECT_FALSE(dialog(DialogType::StageRewardDlg).isOpenning);
  // What reached the save file.
  game::UserDataManager::Instance().WaitForSaves();
  // The save's settings come with the shipped resources.
  engine::Resources::SetRoot({});
  // A separate manager loads the record, so the values compared come from storage and not from the
  // live record in memory.
  game::UserDataManager reader;
  reader.Load();
  EXPECT_EQ(reader.userData().stage, 4);
  EXPECT_EQ(reader.userData().coin, 600);
}

TEST_F(StageReward, ATapBeforeTheBoxOnlyReportsToTheStory) {
  int reports = 0;
  game::StoryHooks::SetFinishStageStep([&reports] { ++reports; });
  Tap();
  EXPECT_EQ(reports, 1);
  EXPECT_FALSE(dlg().showBoxEffect);
  StepUntil([] { return dlg().animFinished; }, 200);
  Tap();
  EXPECT_TRUE(dlg().showBoxEffect);
  // Both taps are reported, the early one that leaves the box shut and the later one that opens
  // it.
  EXPECT_EQ(reports, 2);
}

TEST_F(StageReward, UnlimitedLivesOffStartASpanOfExactlyTheAward) {
  record().unlimitedLife = false;
  record().unlimitedLifeStartTM = -1;
  record().unlimitedLifeTM = -1;
  game::StageRewardDlg::GetReward({0, 30});
  EXPECT_TRUE(record().unlimitedLife);
  // With no span running the result is 30 x 60 = 1800 s exactly. Adding to the stored -1 would
  // give 1799.
  EXPECT_EQ(record().unlimitedLifeTM, 1800);
  EXPECT_EQ(record().unlimitedLifeStartTM, engine::WallClock::UnixSeconds());
}

}  // namespace
