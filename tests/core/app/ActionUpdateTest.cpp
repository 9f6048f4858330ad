// The update item built from a step function: latched result and optional end action.
#include "core/app/ActionUpdate.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ActionUpdate, StepStopsBeingCalledOnceItReportsDone) {
  std::vector<float> steps;
  game::ActionUpdate item([&](float dt) {
    steps.push_back(dt);
    return steps.size() == 2;
  });
  item.ToUpdate(0.1f);
  EXPECT_FALSE(item.IsFinish());
  item.ToUpdate(0.2f);
  EXPECT_TRUE(item.IsFinish());
  item.ToUpdate(0.3f);
  EXPECT_EQ(steps, (std::vector<float>{0.1f, 0.2f}));
  EXPECT_TRUE(item.IsFinish());
}

TEST(ActionUpdate, FinishRunsTheEndActionWhenThereIsOne) {
  int ends = 0;
  game::ActionUpdate withEnd([](float) { return true; }, [&] { ++ends; });
  withEnd.Finish();
  EXPECT_EQ(ends, 1);

  game::ActionUpdate withoutEnd([](float) { return true; });
  withoutEnd.Finish();  // nothing to run, nothing fails
  EXPECT_EQ(ends, 1);
}

TEST(ActionUpdate, EmptyStepCountsAsDone) {
  game::ActionUpdate item(nullptr);
  item.ToUpdate(0.016f);
  EXPECT_TRUE(item.IsFinish());
}

}  // namespace
