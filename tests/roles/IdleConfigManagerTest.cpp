// The idle-action script's reader and the choice of eligible idle actions: element names that
// do not matter, section values, faults that keep what came before, and the task windows.
#include "roles/IdleConfigManager.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "core/record/UserData.h"
#include "core/record/UserDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Resources.h"
#include "roles/IdleActionManager.h"
#include "FreshRecord.h"
#include "support/EngineFixture.h"

namespace {

using game::IDAction;
using game::IDInfo;
using game::IdleConfigManager;
using game::RoleType;

// Reads in binary so that the parser gets the file's bytes unchanged. A file that cannot be opened
// gives an empty string, which the reader logs as one error, so a wrong name fails at the size
// check in the tests and not here.
std::string Fixture(const char* name) {
  std::ifstream in(std::filesystem::path(GM_SOURCE_DIR) / "tests/fixtures/idle" / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Holds one reader on its own game object, with a fresh record beside it. Scripts go in as text,
// so a test that sets no resource root depends on nothing but its own words or fixture.
class IdleScript : public testing_support::EngineFixture {
 protected:
  // The engine base and the record are built before this body runs, so the object can be created
  // here. The pointer does not own the component; its game object does.
  IdleScript() {
    config = &engine::GameObject::Create("Idle").AddComponent<IdleConfigManager>();
  }

  static void LastFinished(int stage, int task) { testing_support::FreshRecord::LastFinished(stage, task); }
  // Counts every error since the log was last cleared, not those of one call. A test that loads
  // several texts has to clear the log between them.
  std::size_t Errors() const { return log.Count(engine::LogType::Error); }

  testing_support::FreshRecord fresh;
  IdleConfigManager* config = nullptr;
};

TEST_F(IdleScript, ElementNamesDoNotMatterAndTheFirstSectionOfAKindCounts) {
  config->LoadIdleActionConfigText(Fixture("odd-names.xml"), "odd-names.xml");
  // An assertion, since the lines below index the list and would read past its end if the load had
  // failed.
  ASSERT_EQ(config->taskList.size(), 2u);
  EXPECT_EQ(Errors(), 0u);
  const IDInfo& wander = config->taskList[0];
  EXPECT_EQ(wander.startTask, "1-0");
  EXPECT_EQ(wander.endTask, "2-6");
  EXPECT_EQ(wander.roleType, RoleType::John);
  // Compared as C strings, because the name comes back as a character pointer and plain equality
  // would compare addresses. The element is kept with its own name although the reader does not go
  // by it.
  EXPECT_STREQ(wander.actionElem.name(), "Wander");
  ASSERT_EQ(wander.actions.size(), 2u);

  const IDAction& first = wander.actions[0];
  EXPECT_EQ(first.tm, -1.0f);
  ASSERT_TRUE(first.roleConfig.isSet);
  ASSERT_EQ(first.roleConfig.roles.size(), 2u) << "the nested Role, not the later one";
  EXPECT_EQ(first.roleConfig.roles[0].first, RoleType::John);
  EXPECT_EQ(first.roleConfig.roles[0].second.anim,
            (std::vector<std::string>{"Wave", "W(1.00, 0.00, 2.00)(0.00000, 0.00000, 0.00000, 1.00000)"}));
  EXPECT_EQ(first.roleConfig.roles[1].first, RoleType::Cat);
  // An empty value gives a list of one empty entry, not an empty list. The entry counts as a
  // script that plays nothing.
  EXPECT_EQ(first.roleConfig.roles[1].second.anim, std::vector<std::string>{""});
  ASSERT_TRUE(first.delayConfig.isSet);
  EXPECT_EQ(first.delayConfig.delayTime, 0.5f);
  EXPECT_FALSE(first.convConfig.isSet);
  EXPECT_FALSE(first.audioConfig.isSet);

  const IDAction& second = wander.actions[1];
  EXPECT_EQ(second.tm, 2.0f);
  EXPECT_FALSE(second.roleConfig.isSet);
  const IDInfo& cat = config->taskList[1];
  EXPECT_EQ(cat.roleType, RoleType::Cat) << "a role by its number";
  const IDAction& talk = cat.actions.at(0);
  // The empty entry in the middle is kept, so the lines after it do not move up: three entries,
  // not two.
  EXPECT_EQ(talk.convConfig.convList, (std::vector<std::string>{"idle_cat_1,idle_cat_2|Cat", "", "idle_john_1|John"}));
  EXPECT_TRUE(talk.audioConfig.isEffectSet);
  EXPECT_EQ(talk.audioConfig.effectName, "sound cat") << "clip names are free text";
  EXPECT_FALSE(talk.audioConfig.isEffectLoop) << "booleans in any case";
  EXPECT_FALSE(talk.audioConfig.isEffectStop);
  EXPECT_EQ(talk.audioConfig.effectMinTime, 0.5f);
  EXPECT_EQ(talk.audioConfig.effectMaxTime, 1.5f);
  EXPECT_FALSE(talk.audioConfig.isMusicSet);
}

// Takes the second step of the first idle action from the same fixture as the test above, for the
// sections which that test leaves out.
TEST_F(IdleScript, BuildOtherAndAudioSectionsReadTheirValues) {
  config->LoadIdleActionConfigText(Fixture("odd-names.xml"), "odd-names.xml");
  ASSERT_EQ(config->taskList.size(), 2u);
  const IDAction& step = config->taskList[0].actions.at(1);
  ASSERT_TRUE(step.buildConfig.isSet);
  EXPECT_EQ(step.buildConfig.roomID, 12);
  EXPECT_EQ(step.buildConfig.itemID, 3);
  // The third value may be absent and then reads as 0. The second may not: the fault case with
  // only "12" is refused.
  EXPECT_EQ(step.buildConfig.stageID, 0) << "no third value";
  ASSERT_TRUE(step.otherConfig.isSet);
  EXPECT_TRUE(step.otherConfig.isCatRename);
  EXPECT_FALSE(step.otherConfig.isChapterEnd);
  EXPECT_FALSE(step.otherConfig.isCastleRename);
  EXPECT_FALSE(step.otherConfig.isBlackScreen);
  // The outer flag says that the element was there, the two inner ones which group it asked for.
  // Players have to look at the inner flags before they use a name or a time.
  EXPECT_TRUE(step.audioConfig.isSet) << "an Audio element with neither group is still set";
  EXPECT_FALSE(step.audioConfig.isMusicSet);
  EXPECT_FALSE(step.audioConfig.isEffectSet);
}

// A fault in the third idle action: the two before it stay, it and the fourth are dropped.
struct Fault {
  // Becomes the end of the test's name, so it must be unique and hold only letters and digits.
  const char* what;
  const char* third;
};

class IdleScriptFault : public IdleScript, public ::testing::WithParamInterface<Fault> {};

// The count tells three behaviours apart. Four idle actions go in with the third faulty: skipping
// only the bad one would leave 3, throwing the script away would leave 0, and stopping at the
// fault leaves 2.
TEST_P(IdleScriptFault, KeepsTheIdleActionsBeforeItAndLogsOneError) {
  const std::string ok = R"(<A StartTask="1-0" EndTask="1-5" RoleType="John"><S Time="-1"><Delay DelayTime="1"/></S></A>)";
  config->LoadIdleActionConfigText(
      std::string("<IdleActionConfig>") + ok + ok + GetParam().third + ok + "</IdleActionConfig>", "faulty script");
  EXPECT_EQ(config->taskList.size(), 2u);
  EXPECT_EQ(Errors(), 1u);
  // The name given with the text has to appear in the log, so that a fault can be traced to its
  // script.
  EXPECT_TRUE(log.Contains("faulty script"));
}

// Each text is the valid idle action of the test with one thing wrong, so the error can come from
// nothing else. A new case should keep to that, or it may pass for another reason than its name
// says.
INSTANTIATE_TEST_SUITE_P(
    Faults, IdleScriptFault,
    ::testing::Values(
        Fault{"NoTime", R"(<A StartTask="1-0" EndTask="1-5" RoleType="John"><S><Delay DelayTime="1"/></S></A>)"},
        Fault{"BadBoolean", R"(<A StartTask="1-0" EndTask="1-5" RoleType="John"><S Time="-1"><Other IsCatRename="yes"/></S></A>)"},
        Fault{"BadRoleName", R"(<A StartTask="1-0" EndTask="1-5" RoleType="Merlin"><S Time="-1"/></A>)"},
        Fault{"BadScriptRole", R"(<A StartTask="1-0" EndTask="1-5" RoleType="John"><S Time="-1"><Role><Merlin Anim="Wave"/></Role></S></A>)"},
        Fault{"BuildOfOneValue", R"(<A StartTask="1-0" EndTask="1-5" RoleType="John"><S Time="-1"><Build Data="12"/></S></A>)"},
        Fault{"MusicWithoutItsTimes", R"(<A StartTask="1-0" EndTask="1-5" RoleType="John"><S Time="-1"><Audio IsMusicSet="True" MusicName="m" IsMusicLoop="False" IsMusicStop="False"/></S></A>)"},
        Fault{"BadDelay", R"(<A StartTask="1-0" EndTask="1-5" RoleType="John"><S Time="-1"><Delay DelayTime="soon"/></S></A>)"}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.what); });

// Covers a wrong root, a text cut off in the middle, no text at all and a document type
// declaration. The last one is refused although its root has the right name.
TEST_F(IdleScript, WithoutTheRootOrWellFormedXmlThereAreNoIdleActions) {
  for (const char* text : {"<Other><A StartTask=\"1-0\" EndTask=\"1-5\" RoleType=\"John\"/></Other>",
                           "<IdleActionConfig><A", "",
                           "<!DOCTYPE IdleActionConfig [<!ENTITY e \"x\">]><IdleActionConfig/>"}) {
    // Cleared for each text, so that the count of one error holds for every text alone and not for
    // their sum.
    log.Clear();
    config->LoadIdleActionConfigText(text, "broken");
    EXPECT_TRUE(config->taskList.empty()) << text;
    EXPECT_EQ(Errors(), 1u) << text;
  }
  // Task 3 of stage 1 lies inside the window 1-0 to 1-5 of the first text, so an empty answer
  // shows that nothing was kept, not that the window was shut.
  LastFinished(1, 3);
  EXPECT_TRUE(config->GetUnlockIdleAction(static_cast<int>(RoleType::John)).empty());
}

TEST_F(IdleScript, ARootWithoutChildrenHasNoIdleActions) {
  config->LoadIdleActionConfigText("<IdleActionConfig/>", "empty");
  EXPECT_TRUE(config->taskList.empty());
  EXPECT_EQ(Errors(), 0u);
  // Role numbers run from 0 to 4, and each of them must get an empty answer without an error.
  for (int role = 0; role < 5; ++role) EXPECT_TRUE(config->GetUnlockIdleAction(role).empty());
}

TEST_F(IdleScript, AMalformedWindowIsLoggedOnceAndOnlyThatIdleActionIsSkipped) {
  config->LoadIdleActionConfigText(R"(<IdleActionConfig>
      <A StartTask="1-0" EndTask="1-5" RoleType="John"/>
      <A StartTask="1" EndTask="1-5" RoleType="John"/>
      <A StartTask="1-x" EndTask="1-5" RoleType="Cat"/>
      <A StartTask="1-2" EndTask="1-5" RoleType="John"/>
    </IdleActionConfig>)",
                                   "windows");
  ASSERT_EQ(config->taskList.size(), 4u) << "kept for the authoring tool";
  // One error for "1" and one for "1-x", both already logged by the load, before anything asks for
  // an idle action.
  EXPECT_EQ(Errors(), 2u);
  LastFinished(1, 3);
  for (int ask = 0; ask < 3; ++ask) {
    const std::vector<const IDInfo*> john = config->GetUnlockIdleAction(static_cast<int>(RoleType::John));
    ASSERT_EQ(john.size(), 2u);
    // Positions count from 1 through the whole script, the skipped entries included. John's two
    // usable idle actions are therefore 1 and 4, not 1 and 2.
    EXPECT_EQ(config->PositionOf(*john[0]), 1);
    EXPECT_EQ(config->PositionOf(*john[1]), 4);
    // The cat's only idle action has the window "1-x", so nothing is left for it.
    EXPECT_TRUE(config->GetUnlockIdleAction(static_cast<int>(RoleType::Cat)).empty());
  }
  EXPECT_EQ(Errors(), 2u) << "asking again logs nothing more";
}

TEST_F(IdleScript, TheShippedScriptReadsWithoutAFault) {
  // This load takes no text and finds its script under the resource root. The root is shared by
  // the whole process, so it is set back to an empty path before the checks.
  engine::Resources::SetRoot(std::filesystem::path(GM_SOURCE_DIR) / "resources");
  config->LoadIdleActionConfigInfo();
  engine::Resources::SetRoot({});
  // A lower bound, so idle actions can be added to the script without a change here.
  EXPECT_GE(config->taskList.size(), 15u);
  EXPECT_EQ(Errors(), 0u);
}

// The windows of the script and of the tables, for one last finished task.
struct WindowCase {
  const char* start;
  const char* end;
  int stage;
  int task;
  // The answer expected from the script's reader; the next field is the one expected from the
  // tables. They are kept apart because the two differ for stages between the ends.
  bool script;
  bool tables;
};

class TaskWindows : public IdleScript, public ::testing::WithParamInterface<WindowCase> {};

// Gives one window and one record to both judges. No script is loaded: the reader's check needs
// only the two task texts, so the rest of the info stays at its defaults.
TEST_P(TaskWindows, HoldTheLastFinishedTask) {
  const WindowCase& c = GetParam();
  LastFinished(c.stage, c.task);
  IDInfo info;
  info.startTask = c.start;
  info.endTask = c.end;
  EXPECT_EQ(config->JudgeRightTask(info), c.script);
  game::ActionConfigData row;
  row.StartTaskID = c.start;
  // The row keeps the end of its window in the field that is named just for a task.
  row.TaskID = c.end;
  auto& tables = engine::GameObject::Create("Tables").AddComponent<game::IdleActionManager>();
  EXPECT_EQ(tables.JudgeRightTask(row), c.tables);
}

// Both ends belong to the window: 3-4 to 3-4 holds task 4 of stage 3. At an end stage the task
// number decides, so for 2-9 to 6-1 task 2-9 is in and 2-8 out, 6-1 in and 6-2 out. In a stage
// between, the script takes any number, even 99. It also reads "2-9-x" by its first two parts,
// while a missing or non-numeric part shuts the window.
INSTANTIATE_TEST_SUITE_P(
    Windows, TaskWindows,
    ::testing::Values(
        // Within one stage, the last finished task 4 of stage 3.
        WindowCase{"3-2", "3-6", 3, 4, true, true}, WindowCase{"3-5", "3-6", 3, 4, false, false},
        WindowCase{"2-2", "2-6", 3, 4, false, false}, WindowCase{"4-0", "4-9", 3, 4, false, false},
        WindowCase{"3-4", "3-4", 3, 4, true, true},
        // Across stages, from 2-9 to 6-1.
        WindowCase{"2-9", "6-1", 4, 0, true, false}, WindowCase{"2-9", "6-1", 4, 99, true, false},
        WindowCase{"2-9", "6-1", 2, 9, true, true}, WindowCase{"2-9", "6-1", 2, 8, false, false},
        WindowCase{"2-9", "6-1", 6, 1, true, true}, WindowCase{"2-9", "6-1", 6, 2, false, false},
        WindowCase{"2-9", "6-1", 1, 9, false, false}, WindowCase{"2-9", "6-1", 7, 0, false, false},
        // The tables leave out the stages between; the script does not.
        WindowCase{"2-9", "4-1", 3, 0, true, false}, WindowCase{"2-9", "4-1", 3, 20, true, false},
        WindowCase{"2-9", "4-1", 4, 1, true, true},
        // Not two stage-task pairs.
        WindowCase{"2", "4-1", 3, 0, false, false}, WindowCase{"2-9", "", 3, 0, false, false},
        WindowCase{"a-1", "4-1", 3, 0, false, false}, WindowCase{"2-9-x", "4-1-y", 3, 0, true, false}));

}  // namespace
