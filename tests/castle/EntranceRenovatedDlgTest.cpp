// The chapter-end screen: its buttons wake after 3 s and closing it lets the story go on.
#include <gtest/gtest.h>

#include "castle/EntranceRenovatedDlg.h"
#include "support/TaskScreensScene.h"

namespace {

using game::DialogType;

// Shows the chapter-end dialog, steps it to just before and just after its buttons wake, then
// closes it. Closing passes through the story hook that the test has replaced, so the report can
// be counted.
class ChapterEnd : public testing_support::TaskScreensScene {};

TEST_F(ChapterEnd, TheButtonsWaitThreeSecondsThenCloseAndReportOnePart) {
  std::vector<int32_t> reports;
  game::StoryHooks::SetFinishOneCondition([&reports](int32_t step) { reports.push_back(step); });
  ShowSettled(DialogType::EntranceRenovatedDlg);
  game::EntranceRenovatedDlg& dlg = *game::EntranceRenovatedDlg::Instance();
  EXPECT_FALSE(dlg.continueBtn->interactable());
  EXPECT_FALSE(dlg.closeBtn->interactable());
  // At 60 steps a second this is 2.5 s, still too early; the 40 steps that follow bring it to
  // about 3.2 s.
  Step(150);
  EXPECT_FALSE(dlg.continueBtn->interactable());
  Step(40);
  EXPECT_TRUE(dlg.continueBtn->interactable());
  EXPECT_TRUE(dlg.closeBtn->interactable());
  dlg.BtnCloseClick();
  SettleAnimations();
  EXPECT_FALSE(dialog(DialogType::EntranceRenovatedDlg).isOpenning);
  // The whole list is compared, so a second report would fail as well as a wrong number.
  EXPECT_EQ(reports, std::vector<int32_t>{-1});
}

}  // namespace
