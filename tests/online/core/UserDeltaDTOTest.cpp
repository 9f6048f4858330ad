// The changed-fields copy of the player record: names looked up ignoring case in the record's
// field list, unknown names warned about once, values in each field's JSON form.
#include "online/core/UserDeltaDTO.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/record/UserDataFields.h"
#include "support/LogCapture.h"

namespace {

using game::UserData;
using game::UserDeltaDTO;

// Joins the error lines into one text, so that a failed count prints which fields went wrong.
std::string Errors(const testing_support::LogCapture& log) {
  std::string out;
  for (const auto& line : log.Lines()) {
    if (line.type == engine::LogType::Error) out += line.message + "\n";
  }
  return out;
}

TEST(UserDeltaDTO, KnownNamesTakeTheCurrentValuesAndUnknownOnesAWarning) {
  testing_support::LogCapture log;
  UserData record;
  record.coin = 250;
  const UserDeltaDTO delta = UserDeltaDTO::FromChangedFields(&record, {"coin", "nope"});
  // Two names are asked for and one is unknown. The unknown name is left out of the changes and
  // does not spoil the known one.
  EXPECT_EQ(delta.GetChangeCount(), 1);
  EXPECT_EQ(delta.changes["coin"], 250);
  EXPECT_EQ(log.CountContaining("[UserDeltaDTO] Field 'nope' not found in UserData"), 1u);
  // Counting all warnings, not just the expected one, shows that the known name raised none.
  EXPECT_EQ(log.Count(engine::LogType::Warning), 1u);
}

TEST(UserDeltaDTO, WritesChangesUnderTheGivenNamesInTheirJsonForms) {
  UserData record;
  record.level = 35;
  record.isBanking = true;
  const UserDeltaDTO delta = UserDeltaDTO::FromChangedFields(&record, {"level", "isBanking"});
  // Both sides are parsed before the compare, so member order and spacing do not matter here.
  EXPECT_EQ(nlohmann::json::parse(delta.ToJson()), nlohmann::json::parse(R"({"changes":{"level":35,"isBanking":true}})"));

  record.DailyBonuseArray = {game::DropType::ColorBomb};
  // The lookup ignores case while the written key does not change, so the values must be read back
  // under the spelling that was passed in.
  const UserDeltaDTO anyCase = UserDeltaDTO::FromChangedFields(&record, {"LEVEL", "dailybonusearray"});
  EXPECT_EQ(anyCase.changes["LEVEL"], 35) << "the key is the name as given";
  EXPECT_EQ(anyCase.changes["dailybonusearray"], nlohmann::ordered_json::parse("[2]"));
}

TEST(UserDeltaDTO, NoRecordOrNoNamesGiveAnEmptyDelta) {
  UserData record;
  // A null record is accepted and gives no changes. The last case has a record and a name, but the
  // name matches no field, which also leaves the delta empty.
  EXPECT_FALSE(UserDeltaDTO::FromChangedFields(nullptr, {"coin"}).HasChanges());
  EXPECT_FALSE(UserDeltaDTO::FromChangedFields(&record, {}).HasChanges());
  EXPECT_FALSE(UserDeltaDTO::FromChangedFields(&record, {"nope"}).HasChanges());
}

// Every field has a JSON form: a delta of all of them (a win or a task names the booster tally
// and the built items) is written without an error and brings the same record back.
TEST(UserDeltaDTO, EveryFieldOfTheRecordGoesUpAndComesBackTheSame) {
  testing_support::LogCapture log;
  UserData record;
  record.coin = 1250;
  record.unlockItemInfo = {{1, 1, 2}, {1, 3, 0}};
  record.boosterPurchaseData[0] = 3;
  // Index 11 is the last slot of the twelve, so the expected list below shows that the tally is
  // written to its end, zeros included.
  record.boosterPurchaseData[11] = 1;
  record.cameraSavePositioin = game::PositionInfo{1.5f, 0.0f, -17.25f};
  record.roleSavePosition = {{-6.5f, 0.0f, -16.5f}};
  // Numbers such as -0.38268 have no exact binary form, so these values also put the digits of the
  // written text to the test.
  record.roleSaveRotation = {{0.0f, -0.38268f, 0.0f, 0.92388f}};
  record.productData = game::ShopConfigData{7, 1, 0, "Pack", 500, "pack_7", "1,3", "49000", 0, 0.25f};
  // This value needs a 64-bit integer, far past the 32-bit range.
  record.PreGetDailyBonusTime.raw = 638400000000000000ull;
  record.language = engine::SystemLanguage::English;
  record.DailyBonuseArray = {game::DropType::Glove};
  record.boosterTutorialShow = {true, false, true};
  std::vector<std::string> names;
  // The names come from the field list itself, so a field added there joins this test without an
  // edit. Its value stays the default until one is set above.
  game::UserDataFields::ForEach([&names](const char* name, auto) { names.emplace_back(name); });

  const UserDeltaDTO delta = UserDeltaDTO::FromChangedFields(&record, names);
  // The count matches the field list only if no name was dropped and no two names fell together
  // under one key.
  EXPECT_EQ(delta.GetChangeCount(), game::UserDataFields::kCount);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u) << Errors(log);
  EXPECT_EQ(delta.changes["unlockItemInfo"],
            nlohmann::ordered_json::parse(R"([{"roomID":1,"itemID":1,"selectIndex":2},{"roomID":1,"itemID":3,"selectIndex":0}])"));
  EXPECT_EQ(delta.changes["boosterPurchaseData"], nlohmann::ordered_json::parse("[3,0,0,0,0,0,0,0,0,0,0,1]"));

  UserData back;
  // The target starts as a default record, so a field set above that was not applied would keep
  // its default and break the compare at the end.
  UserDeltaDTO::FromJson(delta.ToJson()).ApplyToUserData(&back);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u) << Errors(log);
  EXPECT_TRUE(back == record);
}

TEST(UserDeltaDTO, ABoosterTallyLongerThanItsFieldIsRefused) {
  testing_support::LogCapture log;
  UserData record;
  record.boosterPurchaseData[2] = 6;
  // The list has thirteen entries for twelve slots. It is refused as a whole: if the first twelve
  // were taken, slot 2 would read 1 instead of 6.
  UserDeltaDTO::FromJson(R"({"changes":{"boosterPurchaseData":[1,1,1,1,1,1,1,1,1,1,1,1,1]}})").ApplyToUserData(&record);
  EXPECT_EQ(record.boosterPurchaseData[2], 6) << "the field is left as it was";
  EXPECT_EQ(log.CountContaining("[UserDeltaDTO] Error applying field 'boosterPurchaseData': "), 1u);
}

TEST(UserDeltaDTO, ApplyingSetsNamedFieldsAndConfinesBadValuesToTheirField) {
  testing_support::LogCapture log;
  UserData record;
  record.life = 4;
  // One delta mixes the cases: a name in another case, good values, text for a number, an unknown
  // name and a null. The fields after the bad one must still be applied.
  const UserDeltaDTO delta = UserDeltaDTO::FromJson(
      R"({"changes":{"Coin":75,"castleName":"Kakh","life":"many","unknown":1,"level":null,"UnlockRoleIDList":[4,5]}})");
  delta.ApplyToUserData(&record);
  EXPECT_EQ(record.coin, 75);
  EXPECT_EQ(record.castleName, "Kakh");
  EXPECT_EQ(record.life, 4) << "a value that does not fit leaves the field";
  EXPECT_EQ(record.UnlockRoleIDList, (std::vector<int32_t>{4, 5}));
  // Only life logs an error, so neither the unknown name nor the null level counts as one.
  EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
  EXPECT_EQ(log.CountContaining("[UserDeltaDTO] Error applying field 'life': "), 1u);
  // A null record is accepted. The check is simply that the call returns.
  delta.ApplyToUserData(nullptr);
}

}  // namespace
