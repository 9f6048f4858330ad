// Award entries: reading "type,amount" and granting each kind through the record's setters.
#include <gtest/gtest.h>

#include "core/record/UserDataManager.h"
#include "engine/loop/WallClock.h"
#include "progression/RewardInfo.h"
#include "support/EngineFixture.h"

namespace {

class RewardInfoTest : public testing_support::EngineFixture {
 protected:
  // The manager is one shared instance, so it is reset and given an empty record before each test,
  // or stock would carry over from the test before.
  RewardInfoTest() {
    game::UserDataManager::Reset();
    game::UserDataManager::Instance().SetUserData(game::UserData{});
  }
  ~RewardInfoTest() override { game::UserDataManager::Reset(); }
  static game::UserData& record() { return game::UserDataManager::Instance().userData(); }
};

// Starting from 2 and granting 3 must give 5, which tells adding from overwriting. The member
// pointer lets one loop check every kind against its own field and its own name in the change set.
TEST_F(RewardInfoTest, EachKindAddsToItsOwnStockAndIsRecorded) {
  struct Case {
    int type;
    int32_t game::UserData::*field;
    const char* name;
  };
  const Case cases[] = {
      {1, &game::UserData::bombNumber, "bombNumber"},
      {2, &game::UserData::rainBowBallNumber, "rainBowBallNumber"},
      {3, &game::UserData::doubleBeesNumber, "doubleBeesNumber"},
      {4, &game::UserData::malletNumber, "malletNumber"},
      {5, &game::UserData::magicMalletNumber, "magicMalletNumber"},
      {6, &game::UserData::gloveNumber, "gloveNumber"},
      {7, &game::UserData::coin, "coin"},
  };
  game::UserDataManager& records = game::UserDataManager::Instance();
  for (const Case& c : cases) {
    // This writes straight into the record, past the setters, so the name found in the changes
    // below comes from Grant.
    record().*c.field = 2;
    game::RewardInfo::Grant(records, {c.type, 3});
    EXPECT_EQ(record().*c.field, 5) << c.name;
    EXPECT_TRUE(records.GetChanges().contains(c.name)) << c.name;
  }
}

// The amount is in minutes and the stored span in seconds: 600 + 30 * 60 = 2400. The start stays
// at 1000, so the time already used still counts.
TEST_F(RewardInfoTest, MinutesOfLivesLengthenARunningSpan) {
  record().unlimitedLife = true;
  record().unlimitedLifeStartTM = 1000;
  record().unlimitedLifeTM = 600;
  game::RewardInfo::Grant(game::UserDataManager::Instance(), {0, 30});
  EXPECT_EQ(record().unlimitedLifeTM, 2400);
  EXPECT_EQ(record().unlimitedLifeStartTM, 1000);
}

// With no span running, the stored -1 must not enter the sum: 30 * 60 is 1800, not 1799. The start
// is set to the present Unix time.
TEST_F(RewardInfoTest, MinutesOfLivesWithNoneRunningStartASpanOfExactlyThatLength) {
  record().unlimitedLife = false;
  record().unlimitedLifeStartTM = -1;
  record().unlimitedLifeTM = -1;
  game::RewardInfo::Grant(game::UserDataManager::Instance(), {0, 30});
  EXPECT_TRUE(record().unlimitedLife);
  EXPECT_EQ(record().unlimitedLifeTM, 1800);
  EXPECT_EQ(record().unlimitedLifeStartTM, engine::WallClock::UnixSeconds());
}

TEST_F(RewardInfoTest, EntriesReadAsTypeAndAmount) {
  const auto coin = game::RewardInfo::Parse("7,500");
  ASSERT_TRUE(coin);
  EXPECT_EQ(coin->rewardType, 7);
  EXPECT_EQ(coin->rewardNum, 500);
  // Types run from 0 to 7, so 8 and -1 are refused. So are a missing amount, text that is not a
  // number and a third field.
  for (const char* bad : {"", "8,1", "-1,1", "7", "7,", "a,b", "7,1,2"}) {
    EXPECT_FALSE(game::RewardInfo::Parse(bad)) << bad;
  }
  // The text after the last ';' counts as a piece even when empty: "7,500", "0,30" and "" make
  // three. An empty text gives no pieces at all. Code that walks the pieces must expect an empty
  // one, which Parse refuses.
  EXPECT_EQ(game::RewardInfo::Pieces("7,500;0,30;").size(), 3u);
  EXPECT_TRUE(game::RewardInfo::Pieces("").empty());
}

}  // namespace
