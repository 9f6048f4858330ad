// The shipped role table: one row per castle character, the heroine's row 1 and the cat's row 4,
// each unlocked by the task whose story first brings the character into the castle, with its
// name, three tags and description in Persian and English, and its head and silhouette drawn.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "chapter/ChapterFormat.h"
#include "core/config/JsonAsset.h"
#include "core/config/MathTool.h"
#include "core/text/LanguageConfigDataList.h"
#include "core/types/RoleType.h"
#include "engine/system/Resources.h"
#include "progression/TaskConfigDataList.h"
#include "roles/RoleConfigData.h"
#include "roles/RoleManager.h"
#include "roles/RoleSonPanel.h"
#include "support/EngineFixture.h"

namespace {

using game::ChapterFormat;
using game::RoleConfigData;

// The last stage that FirstPresence searches. A character who first appears in a later stage would
// come back as {0, 0} and fail the unlock test, so this has to grow with the shipped stages.
constexpr int kShippedStages = 2;

class ShippedRoleTable : public testing_support::EngineFixture {
 protected:
  ShippedRoleTable() {
    // Clears any root set before, ahead of the first load.
    engine::Resources::SetRoot({});
    auto loaded = game::JsonAsset::LoadRecords<RoleConfigData>(game::RoleManager::RoleConfigPath);
    // A fatal ASSERT cannot be used in a constructor, so the failure is noted here and rows simply
    // stays empty.
    EXPECT_TRUE(loaded.has_value());
    if (loaded) rows = std::move(*loaded);
    for (const char* table : {"Config/Language/LanguageConfig", "Config/Plot/LanguageConfig"}) {
      // A missing file becomes an empty text, so it is reported through the same parse check, with
      // the table's name.
      const auto parsed = game::LanguageConfigDataList::Parse(engine::Resources::LoadText(table).value_or(""), table);
      EXPECT_TRUE(parsed.has_value()) << table;
      if (parsed) {
        // English comes first in the pair and Persian second. A key present in both tables keeps
        // the text of the second one.
        for (const auto& row : parsed->data) texts[row.Key] = {row.EN, row.FA};
      }
    }
  }

  // The stage and task where the character first stands in the castle, by the task tables.
  static std::pair<int, int> FirstPresence(game::RoleType type) {
    // Stages are searched upwards and rows in table order, so the first match is the earliest
    // presence.
    for (int stage = 1; stage <= kShippedStages; ++stage) {
      const auto table = game::TaskConfigDataList::Load(stage);
      if (!table) continue;
      for (const auto& task : table->data) {
        for (const std::string& item : ChapterFormat::Split(task.ExistRoleID, ',')) {
          // The part after a dot is cut off, so an item such as "2.5" counts as character 2.
          if (game::MathTool::ParseInt(item.substr(0, item.find('.'))) == static_cast<int32_t>(type)) {
            return {stage, task.ID};
          }
        }
      }
    }
    // Stages start at 1, so a stage of 0 can only mean that nothing was found.
    return {0, 0};
  }

  std::vector<RoleConfigData> rows;
  std::map<std::string, std::pair<std::string, std::string>> texts;
};

TEST_F(ShippedRoleTable, EveryCharacterHasOneRowTheHeroineOneAndTheCatFour) {
  std::set<std::string> characters;
  std::set<int32_t> ids;
  for (const RoleConfigData& row : rows) {
    characters.insert(row.Image);
    ids.insert(row.ID);
    EXPECT_TRUE(game::RoleTypeFromName(row.Image).has_value()) << row.Image;
  }
  EXPECT_EQ(characters, (std::set<std::string>{"Brena", "John", "Arthur", "Cat", "Dezu"}));
  // The set drops duplicates, so it is smaller than the table when two rows share an id.
  EXPECT_EQ(ids.size(), rows.size()) << "ids are unique";
  const auto row = [this](int32_t id) {
    for (const RoleConfigData& r : rows) {
      if (r.ID == id) return r.Image;
    }
    // An unknown id gives an empty name, which then fails the comparison with a readable message.
    return std::string();
  };
  EXPECT_EQ(row(1), "Brena");
  EXPECT_EQ(row(RoleConfigData::kCatRoleID), "Cat");
}

TEST_F(ShippedRoleTable, EachRowIsUnlockedByTheTaskThatBringsItsCharacterIn) {
  for (const RoleConfigData& row : rows) {
    const auto type = game::RoleTypeFromName(row.Image);
    ASSERT_TRUE(type.has_value()) << row.Image;
    const auto [stage, task] = FirstPresence(*type);
    ASSERT_NE(stage, 0) << row.Image << " is in no task's ExistRoleID";
    // The cell is stage and task joined by a comma without a blank: stage 1 and task 2 must read
    // exactly "1,2".
    EXPECT_EQ(row.UnlockPlotId, std::to_string(stage) + "," + std::to_string(task)) << row.Image;
  }
}

TEST_F(ShippedRoleTable, EachRowHasItsTextsInBothLanguagesAndItsPictures) {
  for (const RoleConfigData& row : rows) {
    std::vector<std::string> keys = ChapterFormat::Split(row.RoleTag, ';');
    EXPECT_EQ(keys.size(), 3u) << row.Image;
    // Name and description join the three tags, so one loop checks all five keys of a row.
    keys.push_back(row.RoleName);
    keys.push_back(row.RoleExperience);
    for (const std::string& key : keys) {
      const auto found = texts.find(key);
      // Has to be fatal, because the iterator is dereferenced just below.
      ASSERT_NE(found, texts.end()) << key;
      EXPECT_FALSE(found->second.first.empty()) << key << " in English";
      EXPECT_FALSE(found->second.second.empty()) << key << " in Persian";
    }
    for (const std::string& name : {row.Image, row.HideImage}) {
      const auto sprite = engine::Resources::LoadSprite(std::string(game::RoleSonPanel::kHeadFolder) + name);
      ASSERT_TRUE(sprite.has_value()) << name;
      // A sprite can load without having a picture file behind it, so the file is checked
      // separately.
      EXPECT_TRUE(sprite->file.has_value()) << "no picture for " << name;
    }
    // With the same picture for both, a locked row would give the character away.
    EXPECT_NE(row.Image, row.HideImage);
  }
}

}  // namespace
