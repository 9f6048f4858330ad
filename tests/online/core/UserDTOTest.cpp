// The full server copy of the player record: its 43 fields in order, round trips, and reading
// copies with missing or unknown members.
#include "online/core/UserDTO.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/types/DropType.h"
#include "core/record/UserDataSamples.h"

namespace {

using game::DropType;
using game::UserData;
using game::UserDTO;

// Builds on the shared full sample and sets the values that the tests below name. The sound flag
// and the avatar id are set too, although neither is among the names the copy writes, so a round
// trip can show that they are left alone. The second item row ends in 0, so a zero index has to
// survive as well.
UserData Filled() {
  UserData d = core_test::FullRecord();
  d.lifeConsumeTime = 1700000000001;
  d.unlockItemInfo = {{1, 2, 3}, {4, 5, 0}};
  d.DailyBonuseArray = {DropType::ColorBomb, DropType::Glove};
  d.castleName = "قلعه";
  d.soundEnabled = true;
  d.avatarId = "from-record";
  return d;
}

TEST(UserDTO, WritesTheFortyThreeFieldsInTheirFixedOrder) {
  // The ordered tree keeps members as they were written. The plain json type sorts its keys, so an
  // order check through it would pass for any order.
  const nlohmann::ordered_json tree = nlohmann::ordered_json::parse(UserDTO::FromUserData(Filled()).ToJson());
  std::vector<std::string> names;
  for (auto it = tree.begin(); it != tree.end(); ++it) names.push_back(it.key());
  const std::vector<std::string> expected = {
      "level", "stage", "exp", "medal", "preLevel", "coin", "scrollNum", "BankNum", "bombNumber", "rainBowBallNumber",
      "doubleBeesNumber", "malletNumber", "magicMalletNumber", "gloveNumber", "life", "lifeConsumeTime",
      "unlimitedLife", "lifeRecoverTime", "unlimitedLifeTM", "unlimitedLifeStartTM", "UnlockRoleIDList",
      "UnlockRoomIDList", "unlockRoomIds", "unlockItemInfo", "UnlockAreaBomb", "UnlockDoubleBee", "UnlockColorBomb",
      "UnlockSpoon", "UnlockHammar", "UnlockGlove", "finishTaskString", "currDoTaskString", "LastFinishTaskID",
      "LastFinishTaskStage", "moneySpend", "LastBuyTime", "DailyBonuseLevel", "DailyBonuseArray", "LastLoginTime",
      "castleName", "catName", "isCatUnlock", "tutorialProgress"};
  EXPECT_EQ(names, expected);
  // Enum entries go out as their numbers: ColorBomb is 2 and Glove is 6, hence [2,6].
  EXPECT_EQ(tree["DailyBonuseArray"], nlohmann::ordered_json::parse("[2,6]"));
  EXPECT_EQ(tree["unlockItemInfo"][0], nlohmann::ordered_json::parse(R"({"roomID":1,"itemID":2,"selectIndex":3})"));
  // 1700000000001 does not fit in 32 bits, so a narrowed time would show here.
  EXPECT_EQ(tree["lifeConsumeTime"], 1700000000001);
}

TEST(UserDTO, RoundTripsEveryFieldThroughJsonAndBackIntoARecord) {
  const UserData original = Filled();
  const UserDTO back = UserDTO::FromJson(UserDTO::FromUserData(original).ToJson());
  UserData target;
  target.soundEnabled = false;
  target.avatarId = "kept";
  back.ToUserData(target);
  // Comparing the two written texts covers all 43 fields at once. The records themselves differ on
  // purpose in the two fields outside the copy.
  EXPECT_EQ(UserDTO::FromUserData(target).ToJson(), UserDTO::FromUserData(original).ToJson());
  EXPECT_EQ(target.castleName, "قلعه");
  EXPECT_EQ(target.unlockItemInfo, original.unlockItemInfo);
  EXPECT_EQ(target.DailyBonuseArray, original.DailyBonuseArray);
  EXPECT_FALSE(target.soundEnabled) << "fields outside the copy stay";
  EXPECT_EQ(target.avatarId, "kept");
}

TEST(UserDTO, AFetchedCopyWithoutCoinSetsZeroAndUnknownMembersAreIgnored) {
  UserData record = Filled();
  // Reading a copy into a record is not a merge. The filled coin and role list are overwritten
  // with 0 and an empty list because the text lacks them, and the null name becomes empty text.
  UserDTO::FromJson(R"({"level":7,"castleName":null,"surprise":{"x":1}})").ToUserData(record);
  EXPECT_EQ(record.coin, 0);
  EXPECT_EQ(record.level, 7);
  EXPECT_EQ(record.castleName, "");
  EXPECT_TRUE(record.UnlockRoleIDList.empty());
}

TEST(UserDTO, TextThatIsNotACopyIsAnError) {
  // Broken text and a value of the wrong type both end in the same exception, so a caller needs
  // one handler.
  EXPECT_THROW(UserDTO::FromJson("nope"), game::JsonRecordError);
  EXPECT_THROW(UserDTO::FromJson(R"({"coin":"lots"})"), game::JsonRecordError);
}

TEST(UserDTO, ACopyNamesTheMembersItLacksOrHoldsAsNull) {
  EXPECT_TRUE(UserDTO::FromJson(UserDTO::FromUserData(Filled()).ToJson()).IsWhole());
  EXPECT_TRUE(UserDTO::FromUserData(Filled()).IsWhole());
  const UserDTO partial = UserDTO::FromJson(R"({"level":7,"castleName":null,"coin":3})");
  EXPECT_FALSE(partial.IsWhole());
  const auto& missing = partial.MissingMembers();
  // Of 43 names the text gives three, but a null counts as missing, so only level and coin are
  // taken off: 43 - 2 = 41.
  EXPECT_EQ(missing.size(), 41u);
  // The list follows the field order. Level is present, so the second field comes first.
  EXPECT_EQ(missing.front(), "stage");
  EXPECT_NE(std::find(missing.begin(), missing.end(), "castleName"), missing.end());
  EXPECT_EQ(std::find(missing.begin(), missing.end(), "coin"), missing.end());
}

TEST(UserDTO, AnEmptyListWrittenAsAnEmptyObjectReadsAsAnEmptyList) {
  // This tree sorts its keys, so the dumped text is no longer in the written order. Reading goes
  // by name and does not mind.
  nlohmann::json copy = nlohmann::json::parse(UserDTO::FromUserData(Filled()).ToJson());
  copy["UnlockRoomIDList"] = nlohmann::json::object();
  copy["DailyBonuseArray"] = nlohmann::json::object();
  const UserDTO read = UserDTO::FromJson(copy.dump());
  // An empty object still counts as present, unlike a null.
  EXPECT_TRUE(read.IsWhole());
  EXPECT_TRUE(read.UnlockRoomIDList.empty());
  EXPECT_TRUE(read.DailyBonuseArray.empty());
  // The braces build the object {"a":1}, which has a member and so cannot stand for an empty list.
  copy["UnlockRoomIDList"] = nlohmann::json{{"a", 1}};
  EXPECT_THROW(UserDTO::FromJson(copy.dump()), game::JsonRecordError) << "only an empty object stands for a list";
}

}  // namespace
