// The run-time flags: the combo level's range and the start values.
#include "core/app/GlobalVariables.h"

#include <gtest/gtest.h>

namespace {

using game::GlobalVariables;

// Each pair is the number set and the number read back: 7 comes back as 4 and -1 as 0, while both
// limits pass unchanged.
TEST(GlobalVariables, ComboNumStaysWithinZeroToFour) {
  const std::pair<int, int> cases[] = {{7, 4}, {-1, 0}, {0, 0}, {3, 3}, {4, 4}, {5, 4}};
  for (const auto& [set, read] : cases) {
    GlobalVariables::SetComboNum(set);
    EXPECT_EQ(GlobalVariables::ComboNum(), read) << set;
  }
  // The flags are static, so the last value would otherwise leak into later tests in the same
  // process.
  GlobalVariables::Reset();
}

// Each flag is first moved away from its start value, for example PurchasingID from -1 to 12, so
// that a field forgotten in Reset would be caught.
TEST(GlobalVariables, ResetRestoresTheStartValues) {
  GlobalVariables::ResumeFromDesktop = false;
  GlobalVariables::PurchasingID = 12;
  GlobalVariables::ChallenageNum = 3;
  GlobalVariables::targetScene = game::SceneType::CastleScene;
  GlobalVariables::IsMaskDialog = true;
  GlobalVariables::SetComboNum(2);
  GlobalVariables::Reset();
  EXPECT_TRUE(GlobalVariables::ResumeFromDesktop);
  EXPECT_EQ(GlobalVariables::PurchasingID, -1);
  EXPECT_EQ(GlobalVariables::ChallenageNum, -1);
  EXPECT_EQ(GlobalVariables::targetScene, game::SceneType::GameScene);
  EXPECT_FALSE(GlobalVariables::IsMaskDialog);
  EXPECT_EQ(GlobalVariables::ComboNum(), 0);
  EXPECT_EQ(GlobalVariables::CurrentGameMode, game::GameMode::Normal);
}

}  // namespace
