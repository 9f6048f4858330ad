// Writing stories back as chapter XML: what is written, and that every shipped chapter comes
// back the same.
#include "chapter/ChapterWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/system/Resources.h"
#include "chapter/ChapterReader.h"

namespace {

using game::CDAction;
using game::ChapterReader;
using game::ChapterWriter;
using game::RoleType;
using game::Task;

// Turns tasks into chapter XML and reads them back, so that writer and reader are checked against
// each other. Write creates the root, fills it through SaveTask and returns the text; ReadBack
// parses that text under the root name it is given. The name has to match the chapter number
// passed to Write, or parsing fails. The parsed document ends with ReadBack, so element handles in
// its result must not be followed. Tests that look at single attributes keep a document and
// inspect its nodes instead.
std::vector<Task> ReadBack(const std::string& xml, const std::string& root) {
  pugi::xml_document document;
  return ChapterReader::ReadTaskList(ChapterReader::ParseDocument(document, xml, root),
                                     ChapterReader::Dialect::Chapter);
}

// The number names the root, so the default gives "Chapter3", the name the tests below pass to
// ReadBack.
std::string Write(const std::vector<Task>& tasks, int chapter = 3) {
  pugi::xml_document document;
  ChapterWriter::SaveTask(ChapterWriter::CreateChapter(document, chapter), tasks);
  return ChapterWriter::ToText(document);
}

TEST(ChapterWriter, EveryShippedChapterReadsWritesAndReadsBackEqual) {
  // The resource root is shared by the whole process, so it is pointed at the source tree here and
  // cleared at the end.
  engine::Resources::SetRoot(std::filesystem::path(GM_SOURCE_DIR) / "resources");
  int chapters = 0;
  for (int n = 1; n <= 8; ++n) {
    const std::string file = "Config/Plot/Chapter" + std::to_string(n);
    const std::optional<std::string> text =
        engine::Resources::Exists(file) ? engine::Resources::LoadText(file) : std::nullopt;
    // Chapters that are not there are skipped; the count after the loop keeps the test from
    // passing when too few were found.
    if (!text) continue;
    ++chapters;
    const std::string root = "Chapter" + std::to_string(n);
    const std::vector<Task> first = ReadBack(*text, root);
    ASSERT_FALSE(first.empty()) << file;
    const std::string written = Write(first, n);
    // Compares the tasks and not the text, because the writer uses its own element names and
    // number forms. The text is printed on failure.
    EXPECT_TRUE(ReadBack(written, root) == first) << file << "\n" << written;
    // Writing what was written changes nothing more.
    EXPECT_EQ(Write(ReadBack(written, root), n), written) << file;
  }
  EXPECT_GE(chapters, 2);
  engine::Resources::SetRoot({});
}

TEST(ChapterWriter, ANewChapterHasTheDeclarationAndItsRoot) {
  pugi::xml_document document;
  ChapterWriter::CreateChapter(document, 3);
  const std::string text = ChapterWriter::ToText(document);
  EXPECT_NE(text.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), std::string::npos) << text;
  EXPECT_NE(text.find("<Chapter3"), std::string::npos) << text;
}

TEST(ChapterWriter, SavingReplacesEverythingBelowTheRoot) {
  pugi::xml_document document;
  document.load_string("<Chapter3 Old=\"1\"><Stale/></Chapter3>");
  pugi::xml_node root = document.child("Chapter3");
  // Elements are named by their position, counted from 1, so two empty tasks become Task1 and
  // Task2.
  ChapterWriter::SaveTask(root, {Task{}, Task{}});
  EXPECT_FALSE(root.attribute("Old"));
  EXPECT_FALSE(root.child("Stale"));
  EXPECT_TRUE(root.child("Task1"));
  EXPECT_TRUE(root.child("Task2"));
}

TEST(ChapterWriter, SectionsAreWrittenInTheirFormAndOnlyWhenSet) {
  CDAction action = CDAction::CreateAction();
  action.tm = 0.5f;
  action.camConfig.isSet = true;
  // Positions are written with two decimals, so -3.254 comes out as -3.25 and the third decimal is
  // lost on reading back.
  action.camConfig.pos = {1.5f, 0.0f, -3.254f};
  action.camConfig.size = 6.0f;
  action.camConfig.tm = 1.25f;
  action.camConfig.followRole = RoleType::Arthur;
  action.roleConfig.isSet = true;
  action.roleConfig.roles.push_back({RoleType::Dezu, {}});  // no script: left out
  action.roleConfig.roles.push_back({RoleType::John, {.anim = {"Talk", "Knock"}}});
  action.buildConfig.isSet = true;
  action.buildConfig.roomID = 2;
  action.buildConfig.itemID = 5;
  action.buildConfig.delayTime = 0.5f;
  action.otherConfig.isSet = true;
  action.audioConfig.isSet = true;
  action.audioConfig.isEffectSet = true;
  // Set by number; it is written as "7", and the reader takes that form as well as a name.
  action.audioConfig.effectName = static_cast<game::EffectClip>(7);
  CDAction quiet = CDAction::CreateAction();
  quiet.convConfig.isSet = true;  // no lines: not written
  Task task;
  task.actions = {action, quiet};

  // Built without Write so that the nodes can be checked directly before the text is read back.
  pugi::xml_document document;
  ChapterWriter::SaveTask(ChapterWriter::CreateChapter(document, 3), {task});
  const pugi::xml_node a1 = document.child("Chapter3").child("Task1").child("Action1");
  EXPECT_STREQ(a1.attribute("Time").value(), "0.5");
  EXPECT_STREQ(a1.child("Camera").attribute("Pos").value(), "(1.50, 0.00, -3.25)");
  EXPECT_STREQ(a1.child("Camera").attribute("IsFollow").value(), "False");
  EXPECT_STREQ(a1.child("Camera").attribute("FollowTarget").value(), "Arthur");
  EXPECT_FALSE(a1.child("Role").child("Dezu"));
  EXPECT_STREQ(a1.child("Role").child("John").attribute("Anim").value(), "Talk;Knock");
  // The stage was never set but is written as 0, because the delay is found by its place as the
  // fourth piece.
  EXPECT_STREQ(a1.child("Build").attribute("Data").value(), "2;5;0;0.5");
  EXPECT_FALSE(a1.child("Other").first_attribute());  // a set section with nothing to say
  // Music attributes are left out as a group when isMusicSet is false, and the reader accepts
  // that.
  EXPECT_FALSE(a1.child("Audio").attribute("IsMusicSet"));
  EXPECT_STREQ(a1.child("Audio").attribute("EffectName").value(), "7");
  const pugi::xml_node a2 = a1.next_sibling();
  EXPECT_STREQ(a2.name(), "Action2");
  EXPECT_STREQ(a2.attribute("Time").value(), "-1");
  // The action itself is still written, with the time -1 from CreateAction, so later actions keep
  // their numbers.
  EXPECT_FALSE(a2.first_child());

  const std::vector<Task> back = ReadBack(ChapterWriter::ToText(document), "Chapter3");
  const CDAction& read = back.at(0).actions.at(0);
  EXPECT_TRUE(read.otherConfig.isSet);
  EXPECT_EQ(static_cast<int32_t>(read.audioConfig.effectName), 7);
  // Only John comes back: the character without a script is lost on the way.
  EXPECT_EQ(read.roleConfig.roles.size(), 1u);
}

TEST(ChapterWriter, AnEmptySubTaskListWritesAnEmptyTask) {
  Task task;
  // The list exists but has no steps. No SubTask is written for it, so it reads back as no list at
  // all; the two states can't be told apart after saving.
  task.subTaskList.emplace();
  const std::vector<Task> back = ReadBack(Write({task}), "Chapter3");
  ASSERT_EQ(back.size(), 1u);
  EXPECT_FALSE(back[0].subTaskList.has_value());
  EXPECT_TRUE(back[0].actions.empty());
}

TEST(ChapterWriter, StepsAreWrittenAsSubTasksAndTheTasksOwnActionsAreDropped) {
  Task parent;
  // This action is lost on purpose in the check below: once a task has steps, only they are
  // written, just as the reader ignores actions beside a SubTask.
  parent.actions = {CDAction::CreateAction()};
  Task step;
  step.actions = {CDAction::CreateAction(), CDAction::CreateAction()};
  // The second step is empty but still written, so the count of two survives.
  parent.subTaskList = std::vector<Task>{step, Task{}};
  const std::vector<Task> back = ReadBack(Write({parent}), "Chapter3");
  ASSERT_TRUE(back.at(0).subTaskList.has_value());
  EXPECT_EQ(back[0].subTaskList->size(), 2u);
  EXPECT_EQ((*back[0].subTaskList)[0].actions.size(), 2u);
  EXPECT_TRUE(back[0].actions.empty());
}

}  // namespace
