// The task dialog's scroll flight on virtual time: one scroll 0.2 s apart per scroll of the cost,
// each landing 0.8 s later, the row's button fading as the last lands, the dialog closing at
// 0.2 n + 1.5 s and the story asked for then.
#include <gtest/gtest.h>

#include "castle/interface/TaskAndRoleDlg.h"
#include "core/events/MessageDispatcher.h"
#include "engine/loop/Time.h"
#include "engine/ui/Image.h"
#include "support/TaskScreensScene.h"

namespace {

using game::DialogType;

// Timers act on the first frame past their limit.
constexpr float kSlack = 2.5f / 60.0f;

class TaskFlight : public testing_support::TaskScreensScene {
 protected:
  TaskFlight() {
    StartCastle();
    OpenTasks();
  }
  float ButtonAlpha(int32_t id) {
    return Row(id)->doTaskBtn->gameObject().GetComponent<engine::Image>()->color().a;
  }
};

void ExpectTimes(const std::vector<float>& got, const std::vector<float>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], kSlack) << "entry " << i;
}

TEST_F(TaskFlight, ACostOfFiveFliesFiveScrollsThenClosesAndAsksForTheStory) {
  ASSERT_NE(Row(1), nullptr);
  engine::AudioLog::Clear();
  const float t0 = engine::Time::time();
  Row(1)->TaskBtnClick();
  ASSERT_TRUE(tasks->currDoTask.has_value());
  EXPECT_EQ(tasks->currDoTask->ID, 1);
  // No scroll is paid before the story ends; the counter shows the count after payment.
  EXPECT_EQ(record().scrollNum, 10);
  EXPECT_EQ(castle->scrollNumText->text(), "5");

  StepUntil([&] { return engine::Time::time() >= t0 + 1.58f; });
  EXPECT_FLOAT_EQ(ButtonAlpha(1), 1.0f);
  StepUntil([&] { return engine::Time::time() >= t0 + 1.75f; });
  EXPECT_LT(ButtonAlpha(1), 1.0f);
  EXPECT_FALSE(Row(1)->decreaseScroll->activeSelf());
  StepUntil([&] { return engine::Time::time() >= t0 + 2.45f; });
  EXPECT_TRUE(Row(1)->decreaseScroll->activeSelf());
  EXPECT_TRUE(dialog(DialogType::TaskAndRoleDlg).isOpenning);
  EXPECT_TRUE(asks.empty());
  StepUntil([&] { return !asks.empty(); });

  std::vector<float> fly;
  for (float t : Plays("scroll_fly")) fly.push_back(t - t0);
  std::vector<float> collect;
  for (float t : Plays("scroll_collect")) collect.push_back(t - t0);
  ExpectTimes(fly, {0.0f, 0.2f, 0.4f, 0.6f, 0.8f});
  ExpectTimes(collect, {0.8f, 1.0f, 1.2f, 1.4f, 1.6f});
  ASSERT_EQ(asks.size(), 1u);
  EXPECT_EQ(asks[0].taskID, 1);
  EXPECT_EQ(asks[0].taskStep, -1);
  EXPECT_FLOAT_EQ(asks[0].delayTime, 0.2f);
  EXPECT_FALSE(asks[0].isHideBtn);
  EXPECT_NEAR(asks[0].at - t0, 2.5f, kSlack);
  EXPECT_FALSE(dialog(DialogType::TaskAndRoleDlg).isOpenning);
}

TEST_F(TaskFlight, AMultiStepTaskNotBegunPlaysItsFirstStep) {
  ASSERT_NE(Row(2), nullptr);
  const float t0 = engine::Time::time();
  Row(2)->TaskBtnClick();
  StepUntil([&] { return !asks.empty(); });
  ASSERT_EQ(asks.size(), 1u);
  EXPECT_EQ(asks[0].taskID, 2);
  EXPECT_EQ(asks[0].taskStep, 0);
  // Cost 2: closes at 0.4 + 1.5 s.
  EXPECT_NEAR(asks[0].at - t0, 1.9f, kSlack);
  EXPECT_EQ(Plays("scroll_fly").size(), 2u);
}

TEST_F(TaskFlight, EachScrollEndsExactlyOnTheRowAndIsGone) {
  const engine::Vector3 target = Row(1)->scrollPosition->transform().position();
  Row(1)->TaskBtnClick();
  // The first scroll has landed by 0.8 s and is removed a moment later.
  StepUntil([&] { return Plays("scroll_collect").size() == 1; });
  const auto& source = *game::TaskAndRoleDlg::Instance()->flyScrollStartPos;
  ASSERT_GE(source.transform().childCount(), 2);
  bool landed = false;
  for (int i = 0; i < source.transform().childCount(); ++i) {
    const engine::Vector3 at = source.transform().GetChild(i)->position();
    if (std::abs(at.x - target.x) < 1e-3f && std::abs(at.y - target.y) < 1e-3f) landed = true;
  }
  EXPECT_TRUE(landed);
  StepUntil([&] { return !asks.empty(); });
  Step(2);
  EXPECT_EQ(source.transform().childCount(), 1);  // only the start mark "Image" is left
}

TEST_F(TaskFlight, TooFewScrollsOpenTheShortageDialogInsteadAndChargeNothing) {
  record().scrollNum = 4;
  Row(1)->TaskBtnClick();
  SettleAnimations();
  EXPECT_FALSE(tasks->currDoTask.has_value());
  EXPECT_TRUE(dialog(DialogType::LackOfScrollDlg).isOpenning);
  EXPECT_FALSE(dialog(DialogType::TaskAndRoleDlg).isOpenning);
  EXPECT_EQ(record().scrollNum, 4);
  EXPECT_TRUE(Plays("scroll_fly").empty());
  Step(200);
  EXPECT_TRUE(asks.empty());
}

TEST_F(TaskFlight, TheTabsShowOnePageAtATime) {
  auto& dlg = *game::TaskAndRoleDlg::Instance();
  dlg.RoleBtnClick();
  EXPECT_TRUE(dlg.rolePanel->activeSelf());
  EXPECT_FALSE(dlg.taskPanel->activeSelf());
  EXPECT_FALSE(dlg.friendListPanel->activeSelf());
  dlg.FriendListBtnClick();
  EXPECT_TRUE(dlg.friendListPanel->activeSelf());
  EXPECT_FALSE(dlg.rolePanel->activeSelf());
  dlg.TaskBtnClick();
  EXPECT_TRUE(dlg.taskPanel->activeSelf());
  EXPECT_FALSE(dlg.friendListPanel->activeSelf());
}

}  // namespace
