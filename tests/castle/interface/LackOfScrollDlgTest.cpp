// The scroll shortage dialog's hint arrow and its play button.
#include <gtest/gtest.h>

#include "castle/interface/LackOfScrollDlg.h"
#include "support/TaskScreensScene.h"

namespace {

using game::DialogType;

class LackOfScroll : public testing_support::TaskScreensScene {};

// The arrow needs both a level of at most 5 and tutorial progress of at least 6. The pair 7/6
// fails on level alone, 3/5 on progress alone, and 5/9 with 6/9 pins the level limit.
TEST_F(LackOfScroll, TheArrowShowsForBeginnersOnly) {
  struct Case {
    int level;
    int tutorial;
    bool arrow;
  };
  const Case cases[] = {{3, 6, true}, {7, 6, false}, {3, 5, false}, {5, 9, true}, {6, 9, false}};
  for (const Case& c : cases) {
    record().level = c.level;
    record().tutorialProgress = c.tutorial;
    ShowSettled(DialogType::LackOfScrollDlg);
    EXPECT_EQ(game::LackOfScrollDlg::Instance()->arrow->activeSelf(), c.arrow) << c.level << "/" << c.tutorial;
    // Each round ends with the dialog closed and settled, so the next case opens it afresh with
    // its own record values.
    game::LackOfScrollDlg::Instance()->BtnCloseClicked();
    SettleAnimations();
    EXPECT_FALSE(dialog(DialogType::LackOfScrollDlg).isOpenning);
  }
}

TEST_F(LackOfScroll, PlayLeavesOnlyTheLevelStartDialogOpen) {
  StartCastle();
  OpenTasks();
  // With no scrolls the cost of row 1 cannot be met, so the click leads to the shortage dialog
  // instead of starting the task.
  record().scrollNum = 0;
  Row(1)->TaskBtnClick();
  SettleAnimations();
  ASSERT_TRUE(dialog(DialogType::LackOfScrollDlg).isOpenning);
  game::LackOfScrollDlg::Instance()->PlayBtnClicked();
  SettleAnimations();
  EXPECT_TRUE(dialog(DialogType::EnterGameDlg).isOpenning);
  EXPECT_FALSE(dialog(DialogType::LackOfScrollDlg).isOpenning);
  EXPECT_FALSE(dialog(DialogType::TaskAndRoleDlg).isOpenning);
}

}  // namespace
