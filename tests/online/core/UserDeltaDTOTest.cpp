// The changed-fields copy of the player record: names looked up ignoring case in the record's
// field list, unknown names warned about once, values in each field's JSON form.
#include "online/core/UserDeltaDTO.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/LogCapture.h"

namespace {

using game::UserData;
using game::UserDeltaDTO;

TEST(UserDeltaDTO, KnownNamesTakeTheCurrentValuesAndUnknownOnesAWarning) {
  testing_support::LogCapture log;
  UserData record;
  record.coin = 250;
  const UserDeltaDTO delta = UserDeltaDTO::FromChangedFields(&record, {"coin", "nope"});
  EXPECT_EQ(delta.GetChangeCount(), 1);
  EXPECT_EQ(delta.changes["coin"], 250);
  EXPECT_EQ(log.CountContaining("[UserDeltaDTO] Field 'nope' not found in UserData"), 1u);
  EXPECT_EQ(log.Count(engine::LogType::Warning), 1u);
}

TEST(UserDeltaDTO, WritesChangesUnderTheGivenNamesInTheirJsonForms) {
  UserData record;
  record.level = 35;
  record.isBanking = true;
  const UserDeltaDTO delta = UserDeltaDTO::FromChangedFields(&record, {"level", "isBanking"});
  EXPECT_EQ(nlohmann::json::parse(delta.ToJson()), nlohmann::json::parse(R"({"changes":{"level":35,"isBanking":true}})"));

  record.DailyBonuseArray = {game::DropType::ColorBomb};
  const UserDeltaDTO anyCase = UserDeltaDTO::FromChangedFields(&record, {"LEVEL", "dailybonusearray"});
  EXPECT_EQ(anyCase.changes["LEVEL"], 35) << "the key is the name as given";
  EXPECT_EQ(anyCase.changes["dailybonusearray"], nlohmann::ordered_json::parse("[2]"));
}

TEST(UserDeltaDTO, NoRecordOrNoNamesGiveAnEmptyDelta) {
  UserData record;
  EXPECT_FALSE(UserDeltaDTO::FromChangedFields(nullptr, {"coin"}).HasChanges());
  EXPECT_FALSE(UserDeltaDTO::FromChangedFields(&record, {}).HasChanges());
  EXPECT_FALSE(UserDeltaDTO::FromChangedFields(&record, {"nope"}).HasChanges());
}

TEST(UserDeltaDTO, AFieldWithoutAJsonFormIsOneErrorLine) {
  testing_support::LogCapture log;
  UserData record;
  const UserDeltaDTO delta = UserDeltaDTO::FromChangedFields(&record, {"PreGetDailyBonusTime", "coin"});
  EXPECT_EQ(delta.GetChangeCount(), 1);
  EXPECT_EQ(log.CountContaining("[UserDeltaDTO] Error accessing field 'PreGetDailyBonusTime': "), 1u);
}

TEST(UserDeltaDTO, ApplyingSetsNamedFieldsAndConfinesBadValuesToTheirField) {
  testing_support::LogCapture log;
  UserData record;
  record.life = 4;
  const UserDeltaDTO delta = UserDeltaDTO::FromJson(
      R"({"changes":{"Coin":75,"castleName":"Kakh","life":"many","unknown":1,"level":null,"UnlockRoleIDList":[4,5]}})");
  delta.ApplyToUserData(&record);
  EXPECT_EQ(record.coin, 75);
  EXPECT_EQ(record.castleName, "Kakh");
  EXPECT_EQ(record.life, 4) << "a value that does not fit leaves the field";
  EXPECT_EQ(record.UnlockRoleIDList, (std::vector<int32_t>{4, 5}));
  EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
  EXPECT_EQ(log.CountContaining("[UserDeltaDTO] Error applying field 'life': "), 1u);
  delta.ApplyToUserData(nullptr);
}

}  // namespace
