// The shipped stages 1 and 2: tables, chapter scripts, texts and items agree, and both stages
// play through the task model from a new record to their rewards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "castle/items/ItemConfigDataList.h"
#include "core/text/LanguageConfigDataList.h"
#include "core/record/UserDataManager.h"
#include "engine/system/Resources.h"
#include "chapter/ChapterFormat.h"
#include "progression/StageManage.h"
#include "progression/TaskConfigDataList.h"
#include "progression/TaskManager.h"
#include "story/DialogUIManager.h"
#include "support/StoryScene.h"

namespace {

using game::CDAction;
using game::ChapterFormat;
using game::Task;
using game::TaskConfigData;

// Stages are numbered from 1, so the loops below run from 1 up to and including this number.
constexpr int kShippedStages = 2;

// These tests run on the shipped content instead of test tables, so a fault in the game's own data
// fails here.
class ShippedStagesTest : public testing_support::StoryScene {
 protected:
  ShippedStagesTest() : StoryScene(Content::Shipped) {}

  // Texts of the story table by key, with both languages.
  std::map<std::string, std::pair<std::string, std::string>> Texts() {
    std::map<std::string, std::pair<std::string, std::string>> texts;
    const auto text = engine::Resources::LoadText("Config/Plot/LanguageConfig");
    // The checks here are EXPECT, since an ASSERT cannot be used in a function that returns a
    // value. A missing file is parsed as an empty text, and a failed parse leaves the map empty,
    // so later look-ups fail by key.
    EXPECT_TRUE(text.has_value());
    const auto table = game::LanguageConfigDataList::Parse(text.value_or(""), "plot texts");
    EXPECT_TRUE(table.has_value());
    if (table) {
      for (const auto& row : table->data) texts[row.Key] = {row.EN, row.FA};
    }
    return texts;
  }
  // Every action of the story, over its steps.
  static std::vector<const CDAction*> Actions(const Task& task) {
    // The pointers lead into the task's own lists, so they hold only as long as the loaded chapter
    // does.
    std::vector<const CDAction*> actions;
    const auto add = [&actions](const std::vector<CDAction>& list) {
      for (const CDAction& a : list) actions.push_back(&a);
    };
    // A task with steps keeps its actions in the steps, in playing order; one without keeps them
    // on itself.
    if (task.subTaskList) {
      for (const Task& step : *task.subTaskList) add(step.actions);
    } else {
      add(task.actions);
    }
    return actions;
  }
  // The ASSERT leaves only this helper, so the calling test goes on and reports further missing
  // keys in the same run.
  void ExpectText(const std::map<std::string, std::pair<std::string, std::string>>& texts,
                  const std::string& key, const std::string& where) {
    const auto found = texts.find(key);
    ASSERT_NE(found, texts.end()) << key << " (" << where << ")";
    EXPECT_FALSE(found->second.first.empty()) << key << " has no English";
    EXPECT_FALSE(found->second.second.empty()) << key << " has no Persian";
  }
};

// Each stage is loaded as the game would load it and its table is matched row by row with its
// chapter. Built items are gathered over both stages and compared with the item table at the end.
TEST_F(ShippedStagesTest, TablesScriptsTextsAndItemsAgree) {
  const auto texts = Texts();
  const auto items = game::ItemConfigDataList::Load();
  ASSERT_TRUE(items.has_value());
  std::set<int32_t> itemIds;
  for (const auto& row : items->data) itemIds.insert(row.ID);
  std::set<int32_t> built;

  for (int stage = 1; stage <= kShippedStages; ++stage) {
    // The stage goes into the record before StartCastle, which loads the chapter the record points
    // to.
    record().stage = stage;
    const auto table = game::TaskConfigDataList::Load(stage);
    ASSERT_TRUE(table.has_value()) << stage;
    StartCastle();
    const std::vector<Task>& chapter = stages->taskList;
    ASSERT_EQ(chapter.size(), table->data.size()) << "one story per task, stage " << stage;
    ExpectText(texts, stages->GetStageName(stage), "stage name");
    EXPECT_FALSE(stages->GetStageAward(stage).empty());

    std::set<std::string> kinds;
    for (const TaskConfigData& row : table->data) {
      EXPECT_EQ(row.Stage, stage);
      ExpectText(texts, row.Name, "task title");
      // -1 asks for the whole story rather than one of its steps.
      const Task* story = stages->GetActionWithTaskId(row.ID, -1);
      ASSERT_NE(story, nullptr) << "stage " << stage << " task " << row.ID;
      // A row with a count of 2 or more needs exactly that many steps in the script. With a lower
      // count the story must have no step list, not even one with a single step.
      if (row.FinishConditionNum >= 2) {
        ASSERT_TRUE(story->subTaskList.has_value()) << row.ID;
        EXPECT_EQ(story->subTaskList->size(), static_cast<std::size_t>(row.FinishConditionNum)) << row.ID;
      } else {
        EXPECT_FALSE(story->subTaskList.has_value()) << row.ID;
      }
      // An entry may carry more after the id: std::stoi reads "4.1" as 4 and stops at the dot.
      // Empty entries, as after a trailing comma, are skipped because std::stoi would throw on
      // them.
      for (const std::string& entry : ChapterFormat::Split(row.StartCondition, ',')) {
        if (entry.empty()) continue;
        EXPECT_NE(tasks->GetTaskWithID(std::stoi(entry)), nullptr) << row.ID << " needs " << entry;
      }
      for (const CDAction* action : Actions(*story)) {
        if (action->camConfig.isSet) kinds.insert("camera");
        if (action->roleConfig.isSet) kinds.insert("role");
        if (action->convConfig.isSet) kinds.insert("conversation");
        if (action->otherConfig.isSet) kinds.insert("other");
        if (action->audioConfig.isSet) kinds.insert("audio");
        if (action->buildConfig.isSet) {
          kinds.insert("build");
          // Items are numbered by room number * 100 + place in the room, both from 1.
          const int32_t id = (action->buildConfig.roomID + 1) * 100 + action->buildConfig.itemID + 1;
          // The script counts rooms and items from 0, so room 0, item 0 is item 101 of the table
          // and room 1, item 2 is 203.
          EXPECT_TRUE(itemIds.count(id)) << "stage " << stage << " task " << row.ID << " builds " << id;
          built.insert(id);
        }
        for (const std::string& line : action->convConfig.convList) {
          const std::vector<std::string> fields = ChapterFormat::Split(line, '|');
          // The count is asserted before the fields are read, since the code below indexes up to
          // field 3.
          ASSERT_EQ(fields.size(), 5u) << line;
          // The first field has one character before its text key, and substr(1) takes it off.
          ExpectText(texts, fields[0].substr(1), "line");
          ExpectText(texts, fields[1], "speaker");
          const auto portrait =
              engine::Resources::LoadSprite(std::string(game::DialogUIManager::kPortraitFolder) + fields[3]);
          // A sprite can be returned without a picture file behind it, so both are checked.
          EXPECT_TRUE(portrait && portrait->file) << "no portrait picture for " << line;
        }
      }
    }
    // The set is new for each stage, so each of the two stages must use all six kinds by itself:
    // camera, role, conversation, other, audio and build.
    EXPECT_EQ(kinds.size(), 6u) << "stage " << stage << " uses every section kind";
    // The stage's object goes before the next StartCastle makes its own. The chapter reference and
    // the story pointers lead into it and must not be used after this line.
    engine::Object::DestroyImmediate(&stages->gameObject());
  }
  // Equal sets fail in both directions: an item no task builds, or a build the table does not
  // list.
  EXPECT_EQ(built, itemIds) << "every item of the table is built by a task";
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

// The player picks each built item's look, so what the story says after a build names no
// colour in either language ("those red and gold threads" after a blue carpet was chosen).
TEST_F(ShippedStagesTest, NoLineAfterABuildNamesAColour) {
  const auto texts = Texts();
  const std::vector<std::string> english = {"red", "blue", "green", "gold", "purple", "violet", "crimson", "scarlet"};
  const std::vector<std::string> persian = {"سرخ", "قرمز", "آبی", "سبز", "طلایی", "بنفش", "ارغوانی"};
  // Splits English text into lower case words, so "red" is matched as a whole word and not inside
  // "covered". The space added to the text ends the last word, which would otherwise be lost.
  const auto words = [](std::string text) {
    std::vector<std::string> out;
    std::string word;
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char c : text + " ") {
      if (std::isalpha(static_cast<unsigned char>(c))) {
        word += c;
      } else if (!word.empty()) {
        out.push_back(word);
        word.clear();
      }
    }
    return out;
  };
  int checked = 0;
  for (int stage = 1; stage <= kShippedStages; ++stage) {
    record().stage = stage;
    StartCastle();
    for (const Task& story : stages->taskList) {
      // The flag is per story and is not reset between steps, so a build in one step also covers
      // the lines of the steps after it.
      bool built = false;
      for (const CDAction* action : Actions(story)) {
        // The flag is set before the action's own lines are read, so lines in the same action as
        // the build are checked too.
        built = built || action->buildConfig.isSet;
        if (!built) continue;
        for (const std::string& line : action->convConfig.convList) {
          const std::string key = ChapterFormat::Split(line, '|')[0].substr(1);
          const auto found = texts.find(key);
          ASSERT_NE(found, texts.end()) << key;
          ++checked;
          for (const std::string& word : words(found->second.first)) {
            EXPECT_EQ(std::find(english.begin(), english.end(), word), english.end()) << key << ": " << found->second.first;
          }
          // Persian is searched as plain text: the word splitter looks at single bytes, and these
          // letters take several bytes each in UTF-8. A colour inside a longer word is therefore
          // reported as well.
          for (const std::string& colour : persian) {
            EXPECT_EQ(found->second.second.find(colour), std::string::npos) << key << ": " << found->second.second;
          }
        }
      }
    }
    engine::Object::DestroyImmediate(&stages->gameObject());
  }
  // Without this the test would pass even if no line were ever looked at, for example with empty
  // chapters.
  EXPECT_GT(checked, 0) << "the stages have lines after their builds";
}

// The castle's pictures the tables name: each item's looks, icons and floor tiles, each task's
// icon and each stage's room title and glow.
TEST_F(ShippedStagesTest, EveryPictureTheCastleTablesNameHasItsFile) {
  std::vector<std::string> paths;
  const auto items = game::ItemConfigDataList::Load();
  ASSERT_TRUE(items.has_value());
  for (const auto& row : items->data) {
    // Each of these three columns may hold several names parted by ';', and an empty piece names
    // no picture.
    for (const std::string* names : {&row.IconImage, &row.Image, &row.ImageName}) {
      for (const std::string& name : ChapterFormat::Split(*names, ';')) {
        if (!name.empty()) paths.push_back(name);
      }
    }
    // The tile column holds bare names, so the folder is put in front of them; the columns above
    // are used as they stand.
    for (const std::string& tile : ChapterFormat::Split(row.Tile, ';')) {
      if (!tile.empty()) paths.push_back("Wallpaper/Tile/" + tile);
    }
  }
  for (int stage = 1; stage <= kShippedStages; ++stage) {
    const auto table = game::TaskConfigDataList::Load(stage);
    ASSERT_TRUE(table.has_value()) << stage;
    for (const TaskConfigData& row : table->data) paths.push_back("Textures/TaskIcon/" + row.TitleImage);
    paths.push_back("Textures/RoomName/room_" + std::to_string(stage));
    paths.push_back("Textures/RoomEffect/room_" + std::to_string(stage));
  }
  for (const std::string& path : paths) {
    const auto sprite = engine::Resources::LoadSprite(path);
    // A path that cannot be loaded ends the test here, because the next line reads the sprite.
    ASSERT_TRUE(sprite.has_value()) << path;
    EXPECT_TRUE(sprite->file.has_value()) << "no picture for " << path;
  }
}

// Plays both stages on the task model alone, with this loop in the story player's place. Each turn
// finishes either one waiting automatic story or one step of the first offered row.
TEST_F(ShippedStagesTest, BothStagesPlayThroughFromANewRecord) {
  record().stage = 1;
  record().finishTaskString.clear();
  record().currDoTaskString.clear();
  StartCastle();
  for (int stage = 1; stage <= kShippedStages; ++stage) {
    ASSERT_EQ(record().stage, stage);
    // Counts only rows the player starts. It reads the live list on each call, so it follows every
    // finish in the loop.
    const auto rowsLeft = [this] {
      return std::any_of(tasks->unfinishTaskIDList.begin(), tasks->unfinishTaskIDList.end(),
                         [this](int32_t id) { return tasks->GetTaskWithID(id)->IsAuto == 0; });
    };
    // The limit of 40 turns ends the loop if the stage makes no headway; the checks after it then
    // fail instead of the test hanging. Waiting automatic stories keep the loop going after the
    // last row.
    for (int turn = 0; turn < 40 && (rowsLeft() || !story->requests.empty()); ++turn) {
      // Automatic tasks do not count towards the stage: it is complete only with its last row.
      EXPECT_LT(tasks->taskProgress, 1.0f) << "stage " << stage;
      // A waiting automatic story plays first, as the story player would.
      if (!story->requests.empty()) {
        // The request is copied because erasing it from the list would leave a reference pointing
        // at the wrong entry or at none.
        const testing_support::StoryStartRequest request = story->requests.front();
        story->requests.erase(story->requests.begin());
        ASSERT_NE(stages->GetActionWithTaskId(request.taskID, request.taskStep), nullptr);
        // This must come before the finish: it confirms that the story is the waiting automatic
        // one.
        ASSERT_TRUE(tasks->JudgeAutoPlotInclude(request.taskID));
        tasks->DealAutoTaskFinish(request.taskID);
        continue;
      }
      // With rows left and no story waiting, an empty offer means that the start conditions can
      // never be met.
      ASSERT_FALSE(tasks->showTaskList.empty()) << "stage " << stage << " is stuck";
      // A copy, since finishing a step rebuilds the list the row comes from.
      const TaskConfigData row = tasks->showTaskList.front();
      int32_t step = -1;
      if (row.FinishConditionNum >= 2) {
        // The record holds the last step played, so the next is one more: for row 2, "2,0;" gives
        // step 1, and no entry gives step 0. Single step rows keep -1.
        step = 0;
        for (const std::string& entry : ChapterFormat::Split(record().currDoTaskString, ';')) {
          // The comma belongs to the match, or row 1 would also take the entry of row 12.
          if (entry.rfind(std::to_string(row.ID) + ",", 0) == 0) {
            step = std::stoi(entry.substr(entry.find(',') + 1)) + 1;
          }
        }
      }
      ASSERT_NE(stages->GetActionWithTaskId(row.ID, step), nullptr) << row.ID << " step " << step;
      tasks->StartTask(row);
      // A row the player started must not be taken for an automatic one, which is finished through
      // the other call.
      ASSERT_FALSE(tasks->JudgeAutoPlotInclude(row.ID));
      tasks->DealNewPlotFinish(row.ID, step);
    }
    EXPECT_FLOAT_EQ(tasks->taskProgress, 1.0f) << "stage " << stage;
    EXPECT_TRUE(tasks->unfinishTaskIDList.empty()) << "stage " << stage;
    EXPECT_EQ(record().currDoTaskString, "");
    // This call moves the record to the next stage and loads it. It is left out after the last
    // shipped stage, so the test does not go on to a stage it does not cover.
    if (stage < kShippedStages) tasks->DealStageTask();
  }
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

}  // namespace
