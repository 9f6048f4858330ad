// The shipped idle-action script and idle tables: every character the task tables bring into
// the castle has several idle actions at every task of stages 1 and 2, an idle action scripts
// only its owner and plays only what the castle has, and the tables agree with the script.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/config/JsonAsset.h"
#include "core/record/UserData.h"
#include "core/record/UserDataManager.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Resources.h"
#include "chapter/ChapterFormat.h"
#include "progression/TaskConfigDataList.h"
#include "roles/IdleActionManager.h"
#include "roles/IdleConfigManager.h"
#include "roles/Role.h"
#include "roles/RoleTemplates.h"
#include "FreshRecord.h"
#include "support/EngineFixture.h"

namespace {

using game::IDAction;
using game::IDInfo;
using game::RoleType;

// The characters present after a task: the heroine and those of its ExistRoleID.
std::set<int> Present(const game::TaskConfigData& row) {
  std::set<int> present{0};
  for (const std::string& item : game::ChapterFormat::Split(row.ExistRoleID, ',')) {
    // An item can carry a placement digit, as in "2.5", and only the part before the dot is the
    // character, here 2. Empty items must be skipped because std::stoi throws on them.
    if (!item.empty()) present.insert(std::stoi(item.substr(0, item.find('.'))));
  }
  return present;
}

std::string NoBlanks(std::string text) {
  // Blanks are dropped on both sides of a comparison, so "(1, 0, 2)" and "(1,0,2)" count as the
  // same position.
  std::erase(text, ' ');
  return text;
}

class ShippedIdleActions : public testing_support::EngineFixture {
 protected:
  ShippedIdleActions() {
    // The root must be set before LoadIdleActionConfigInfo, which fills the taskList that the
    // tests read.
    engine::Resources::SetRoot(std::filesystem::path(GM_SOURCE_DIR) / "resources");
    engine::GameObject& go = engine::GameObject::Create("Idle");
    config = &go.AddComponent<game::IdleConfigManager>();
    tables = &go.AddComponent<game::IdleActionManager>();
    config->LoadIdleActionConfigInfo();
  }
  // The root is static state that outlives the fixture, so it is cleared for the tests that
  // follow.
  ~ShippedIdleActions() override { engine::Resources::SetRoot({}); }
  static void LastFinished(int stage, int task) { testing_support::FreshRecord::LastFinished(stage, task); }
  // Every role entry of the script with its owner.
  template <class F>
  void EachEntry(F f) const {
    // Walks from each idle action through its steps and their roles to the single script entries.
    // The callback gets both the action's info, which holds its owner, and the role that is
    // actually scripted, so the two can be compared.
    for (const IDInfo& info : config->taskList) {
      for (const IDAction& step : info.actions) {
        for (const auto& [role, script] : step.roleConfig.roles) {
          for (const std::string& entry : script.anim) f(info, role, entry);
        }
      }
    }
  }

  testing_support::FreshRecord fresh;
  game::IdleConfigManager* config = nullptr;
  game::IdleActionManager* tables = nullptr;
};

TEST_F(ShippedIdleActions, EveryPresentCharacterHasSeveralAtEveryTaskAndNoneWaitsForAnAbsentOne) {
  ASSERT_FALSE(config->taskList.empty());
  for (int stage : {1, 2}) {
    const std::optional<game::TaskConfigDataList> tasks = game::TaskConfigDataList::Load(stage);
    ASSERT_TRUE(tasks) << stage;
    for (const game::TaskConfigData& row : tasks->data) {
      // GetUnlockIdleAction takes only the role, so the task has to be written into the record
      // before the question is asked.
      LastFinished(stage, row.ID);
      const std::set<int> present = Present(row);
      // Goes through all five role values and not only the present ones, since an absent character
      // must have no eligible action at all.
      for (int role = 0; role < 5; ++role) {
        const std::size_t eligible = config->GetUnlockIdleAction(role).size();
        if (present.contains(role)) {
          // Three is the least that counts as several; a row that adds a character needs at least
          // that many actions open to it from the same task on.
          EXPECT_GE(eligible, 3u) << RoleTypeName(static_cast<RoleType>(role)) << " after " << stage << "-" << row.ID;
        } else {
          EXPECT_EQ(eligible, 0u) << RoleTypeName(static_cast<RoleType>(role)) << " is not there after " << stage
                                  << "-" << row.ID;
        }
      }
    }
  }
}

TEST_F(ShippedIdleActions, EachScriptsItsOwnerOnlyWithAnimationsTheCharactersHave) {
  game::RoleTemplates::Register();
  const game::Role* heroine = game::RoleTemplates::BuildHeroine(nullptr).GetComponent<game::Role>();
  const engine::Animator* animator = heroine->GetComponentInChildren<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  // The heroine's animation graph stands for every character here: each animation name is looked
  // up in it, whoever plays it.
  const engine::AnimatorController& graph = animator->runtimeAnimatorController()->graph();
  int moves = 0;
  EachEntry([&](const IDInfo& info, RoleType role, const std::string& entry) {
    EXPECT_EQ(role, info.roleType) << config->PositionOf(info);
    // An entry with a parenthesis is a move such as "W(1,0,2)(0,0,0,1)" and must begin with W, R
    // or F. Anything else is taken as the name of an animation state.
    if (entry.size() > 1 && entry.find('(') != std::string::npos) {
      EXPECT_NE(std::string("WRF").find(entry[0]), std::string::npos) << entry;
      ++moves;
    } else {
      EXPECT_NE(graph.FindState(entry), nullptr) << entry;
    }
  });
  // Shows that the move branch was really reached; with no moves its check would pass without
  // testing anything.
  EXPECT_GT(moves, 0);
}

TEST_F(ShippedIdleActions, SoundsAreShippedClipsAndConversationKeysHaveTexts) {
  const std::optional<nlohmann::json> clips = game::JsonAsset::Load("Audio/ClipLengths");
  ASSERT_TRUE(clips);
  const std::optional<std::vector<nlohmann::json>> language = game::JsonAsset::LoadTable("Config/Plot/LanguageConfig");
  ASSERT_TRUE(language);
  std::set<std::string> texts;
  for (const nlohmann::json& row : *language) {
    // A key counts only when both its Persian and its English text are filled, so a missing
    // translation fails below just like a missing key.
    if (!row.value("FA", std::string()).empty() && !row.value("EN", std::string()).empty()) {
      texts.insert(row.value("Key", std::string()));
    }
  }
  int effects = 0;
  int keys = 0;
  for (const IDInfo& info : config->taskList) {
    for (const IDAction& step : info.actions) {
      EXPECT_FALSE(step.audioConfig.isMusicSet) << "music would play over the castle's";
      if (step.audioConfig.isEffectSet) {
        ++effects;
        const std::string& name = step.audioConfig.effectName;
        // The name is stored without a folder, so the clip may sit in either of the two.
        EXPECT_TRUE(clips->contains("PlotSound/" + name) || clips->contains("Sound/" + name)) << name;
      }
      for (const std::string& entry : step.convConfig.convList) {
        const std::vector<std::string> parts = game::ChapterFormat::Split(entry, '|');
        // An entry reads "key,key|Name". Both halves are indexed below, so a wrong count has to
        // end the test here.
        ASSERT_EQ(parts.size(), 2u) << entry;
        EXPECT_EQ(parts[1], RoleTypeName(info.roleType)) << entry;
        for (const std::string& key : game::ChapterFormat::Split(parts[0], ',')) {
          EXPECT_TRUE(texts.contains(key)) << key;
          ++keys;
        }
      }
    }
  }
  // Both counters guard against an empty script, with which the loops above would pass unchecked.
  EXPECT_GT(effects, 0);
  EXPECT_GT(keys, 0);
}

TEST_F(ShippedIdleActions, TheTablesAgreeWithTheScript) {
  // Rows and actions are paired by index from here on, so differing sizes must stop the test
  // before anything is read past the end.
  ASSERT_EQ(tables->actionConfig.size(), config->taskList.size());
  for (std::size_t n = 0; n < config->taskList.size(); ++n) {
    const IDInfo& info = config->taskList[n];
    const game::ActionConfigData& row = tables->actionConfig[n];
    // Ids count from 1 in script order: the action at index 0 has the row with ID 1.
    EXPECT_EQ(row.ID, static_cast<int>(n) + 1);
    EXPECT_EQ(row.StartTaskID, info.startTask);
    EXPECT_EQ(row.TaskID, info.endTask);
    EXPECT_EQ(row.RoleType, static_cast<int>(info.roleType));
    // StepAction is read as a number that must lead to at least one step; std::stoi throws if the
    // cell is not numeric.
    EXPECT_FALSE(tables->GetActionStepById(std::stoi(row.StepAction)).empty()) << row.StepAction;
  }
  std::set<std::string> walks;
  for (const game::WalkConfigData& row : tables->walkConfig) walks.insert(NoBlanks(row.Position));
  std::set<std::string> bubbles;
  for (const game::BubbleConfigData& row : tables->bubbleConfig) bubbles.insert(row.Text);
  EachEntry([&](const IDInfo& info, RoleType role, const std::string& entry) {
    if (entry.find('(') != std::string::npos) {
      // substr(1) drops the leading letter, so "W(1,0,2)(0,0,0,1)" is looked up as
      // "(1,0,2)(0,0,0,1)". A walk and a teleport to the same place can share one row.
      EXPECT_TRUE(walks.contains(NoBlanks(entry.substr(1)))) << entry;
      return;
    }
    bool listed = false;
    for (const game::AnimConfigData& row : tables->animConfig) {
      // Each character has a column of its own, and the last branch takes Dezu's. A name listed
      // only under another character therefore does not count.
      const std::string cell = role == RoleType::Brena    ? row.Brena
                               : role == RoleType::John   ? row.John
                               : role == RoleType::Arthur ? row.Arthur
                               : role == RoleType::Cat    ? row.Cat
                                                          : row.Dezu;
      // A cell holds several names divided by semicolons, and a match in any row is enough.
      for (const std::string& name : game::ChapterFormat::Split(cell, ';')) listed = listed || name == entry;
    }
    EXPECT_TRUE(listed) << entry << " of " << RoleTypeName(info.roleType);
  });
  for (const IDInfo& info : config->taskList) {
    for (const IDAction& step : info.actions) {
      for (const std::string& entry : step.convConfig.convList) {
        // Only the part before the bar holds text keys; the owner's name after it is cut off
        // before the split.
        for (const std::string& key : game::ChapterFormat::Split(entry.substr(0, entry.find('|')), ',')) {
          EXPECT_TRUE(bubbles.contains(key)) << key;
        }
      }
    }
  }
}

}  // namespace
