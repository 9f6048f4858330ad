// The player record's constructor values and its new-record test.
#include "core/record/UserData.h"

#include <gtest/gtest.h>

namespace {

using game::UserData;

// Pins down the values a default-constructed record holds and the one combination of level, coins
// and scrolls that the cases accept as new. The first test reads a const record straight after
// construction. The parameterised test overwrites three fields on such a record and asks
// isNewData, so the other fields keep their constructor values.
TEST(UserData, ConstructorSetsOnlyTheListedMembers) {
  const UserData d;
  EXPECT_EQ(d.stage, 1);
  EXPECT_TRUE(d.isFreshMan);
  EXPECT_EQ(d.FirstDownloadTime, -1);
  EXPECT_EQ(d.SalePackID, 1);
  EXPECT_EQ(d.LastLoginTime, -1);
  EXPECT_EQ(d.boosterPurchaseData, (std::array<int32_t, 12>{}));
  EXPECT_TRUE(d.DailyBonuseArray.empty());
  EXPECT_EQ(d.nowVersion, "");
  // Everything else zero, false, empty or null; the first-run defaults are not the record's.
  EXPECT_EQ(d.coin, 0);
  EXPECT_EQ(d.level, 0);
  EXPECT_EQ(d.life, 0);
  EXPECT_EQ(d.lifeConsumeTime, 0);
  EXPECT_EQ(d.unlockRoomIds, 0);
  EXPECT_EQ(d.LastFinishTaskStage, 0);
  EXPECT_FALSE(d.soundEnabled);
  // Afrikaans is the enumeration's zero value, so an unset language reads as this one.
  EXPECT_EQ(d.language, engine::SystemLanguage::Afrikaans);
  EXPECT_FALSE(d.cameraSavePositioin.has_value());
  EXPECT_FALSE(d.productData.has_value());
  EXPECT_TRUE(d.UnlockRoleIDList.empty());
  EXPECT_TRUE(d.roleSavePosition.empty());
}

// The three inputs of isNewData and the answer expected for them.
struct NewDataCase {
  int32_t level;
  int32_t coin;
  int32_t scrollNum;
  bool isNew;
};

class UserDataIsNew : public ::testing::TestWithParam<NewDataCase> {};

TEST_P(UserDataIsNew, OnlyAtLevelOneWithAHundredCoinsAndNoScrolls) {
  UserData d;
  d.level = GetParam().level;
  d.coin = GetParam().coin;
  d.scrollNum = GetParam().scrollNum;
  EXPECT_EQ(d.isNewData(), GetParam().isNew);
}

// The first row passes; each later row changes one value of it, so a failure points to a single
// condition.
INSTANTIATE_TEST_SUITE_P(Records, UserDataIsNew,
                         ::testing::Values(NewDataCase{1, 100, 0, true},
                                           NewDataCase{1, 1000, 0, false},  // a first-run record
                                           NewDataCase{2, 100, 0, false},
                                           NewDataCase{1, 100, 1, false},
                                           NewDataCase{1, 99, 0, false}));

}  // namespace
