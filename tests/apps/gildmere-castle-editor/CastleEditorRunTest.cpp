// The castle editor as an author uses it, headless: it edits chapter 1 of a copy of the content
// and saves; the game's own reader reads what the tool holds, and the game plays the changed
// story from that copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "chapter/ChapterReader.h"
#include "support/ChildProcess.h"
#include "support/WrittenAction.h"
#include "support/ScopedTempDir.h"

namespace {

using game::CDAction;

// Runs the built editor and the built game as child processes and judges them by exit code,
// printed text and the chapter file on disk. Read gives a file's raw text, and Chapter1 turns that
// text into tasks with the game's own reader, so a chapter can be compared before and after an
// edit. The editor carries out its operation flags in the order given, which makes each argument
// list a small script. Tests that save work on a temporary copy of the resources, so the source
// content stays as it is.
std::string Read(const std::filesystem::path& path) {
  // Binary mode leaves line endings alone, so two reads can be compared byte for byte. A file that
  // cannot be opened gives an empty string.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::vector<game::Task> Chapter1(const std::filesystem::path& resources) {
  // The document owns the nodes and `root` is only a handle into it, so it has to live until the
  // task list has been read.
  pugi::xml_document doc;
  const pugi::xml_node root =
      game::ChapterReader::ParseDocument(doc, Read(resources / "Config/Plot/Chapter1.xml"), "Chapter1");
  return game::ChapterReader::ReadTaskList(root, game::ChapterReader::Dialect::Chapter);
}

using testing_support::AsWritten;

TEST(CastleEditorRun, AnEditedLineAndANewCameraMoveAreSavedAndTheGamePlaysThem) {
  testing_support::ScopedTempDir dir;
  const std::filesystem::path copy = dir.path() / "resources";
  std::filesystem::copy(std::filesystem::path(GM_SOURCE_DIR) / "resources", copy, std::filesystem::copy_options::recursive);
  // Taken before the tool runs; the expected result is built from this list and not from a stored
  // sample.
  const std::vector<game::Task> before = Chapter1(copy);

  // The first task's fifth action: its line becomes another; then a camera move after it.
  const std::vector<std::string> edit = {
      "--resources", copy.string(), "--load", "0,0",
      "--press", "action.next", "--press", "action.next", "--press", "action.next", "--press", "action.next",
      "--press", "open.conversation", "--press", "conversation.delete",
      "--type", "conversation.text=#Plot_1_1_1", "--type", "conversation.name=RoleName_Brena",
      "--choose", "conversation.character=Brena", "--press", "conversation.add",
      "--press", "action.add-after", "--toggle", "section.camera=on", "--press", "open.camera",
      "--camera-at", "-7.41,0,-16.38,3.5", "--type", "camera.time=1",
      "--press", "chapter.save", "--print", "summary"};
  const testing_support::ChildRun tool = testing_support::RunChild(testing_support::BuiltProgram("gildmere-castle-editor"), edit, 600);
  ASSERT_EQ(tool.exitCode, 0) << tool.output;
  EXPECT_NE(tool.output.find("CinemaDirector: Save Success!"), std::string::npos) << tool.output;
  EXPECT_NE(tool.output.find("Camera: Pos(-7.41, 0.00, -16.38) Size(3.5) Time(1)"), std::string::npos) << tool.output;

  std::vector<game::Task> expected = before;
  std::vector<CDAction>& actions = expected[0].actions;
  // Guards the index 4 and the insert position 5 used below.
  ASSERT_GE(actions.size(), 5u);
  // Loading 0,0 and pressing action.next four times leads from index 0 to index 4. The edit gives
  // only the text, the name and the character; Brena_Glad and Left are filled in by the tool.
  actions[4].convConfig.convList = {"#Plot_1_1_1|RoleName_Brena|Brena|Brena_Glad|Left"};
  CDAction camera = CDAction::CreateAction();
  camera.camConfig.isSet = true;
  camera.camConfig.pos = {-7.41f, 0.0f, -16.38f};
  camera.camConfig.size = 3.5f;
  camera.camConfig.tm = 1.0f;
  // Position 5 is directly after the edited action, where action.add-after puts the new one; the
  // former sixth action moves to index 6.
  actions.insert(actions.begin() + 5, camera);

  const std::vector<game::Task> after = Chapter1(copy);
  // The loop indexes both lists with one counter, so their sizes must agree first.
  ASSERT_EQ(after.size(), expected.size());
  for (std::size_t t = 0; t < after.size(); ++t) {
    // The edited task is compared action by action, so that a failure names the action, and its
    // expected side goes through AsWritten. The untouched tasks must come back equal as they are.
    if (t == 0) {
      ASSERT_EQ(after[0].actions.size(), expected[0].actions.size());
      for (std::size_t k = 0; k < after[0].actions.size(); ++k) {
        EXPECT_EQ(after[0].actions[k], AsWritten(expected[0].actions[k])) << "action " << k + 1;
      }
    } else {
      EXPECT_EQ(after[t], expected[t]) << "task " << t + 1;
    }
  }

  // A new player's first story, from the edited copy, reaches the new line.
  const std::filesystem::path script = dir.path() / "first-story.txt";
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before the game opens it.
  std::ofstream(script) << "until InitGame: start menu shown 30\n"
                           "tap PlayBtn\n"
                           "until DialogUIManager: line Plot_1_0_1 shown 30\n"
                           "wait 1\ntap LeftDialog\n"
                           "until DialogUIManager: line Plot_1_0_2 shown 5\n"
                           "wait 1\ntap RightDialog\n"
                           "until DialogUIManager: line Plot_1_0_3 shown 5\n"
                           "wait 1\ntap LeftDialog\n"
                           "wait 2\ntap RenameDlg/Panel/Buttons/Button\n"
                           "until DialogUIManager: line Plot_1_1_1 shown 10\n"
                           "quit\n";
  const std::filesystem::path data = dir.path() / "data";
  std::filesystem::create_directories(data);
  // The frame limit ends a run whose script gets stuck: 20000 frames of 0.0166667 s are about 333
  // s of game time. The fixed seed and time step keep the run repeatable.
  const testing_support::ChildRun game = testing_support::RunChild(
      testing_support::BuiltProgram("gildmere"),
      {"--headless", "--dt", "0.0166667", "--seed", "5", "--frames", "20000", "--data-dir", data.string(), "--resources",
       copy.string(), "--input", script.string()},
      900);
  // Shows at most the last 4000 characters: an output of 10000 starts at 6000, a shorter one at 0.
  // The size is compared first because the unsigned subtraction would wrap.
  EXPECT_EQ(game.exitCode, 0) << game.output.substr(game.output.size() > 4000 ? game.output.size() - 4000 : 0);
  EXPECT_NE(game.output.find("DialogUIManager: line Plot_1_1_1 shown"), std::string::npos);
  // Plot_1_0_4 is the line the edit replaced, so seeing it would mean the game read other content
  // than the copy.
  EXPECT_EQ(game.output.find("DialogUIManager: line Plot_1_0_4 shown"), std::string::npos);
}

// Nothing is saved here, so the tool can work on the source resources directly.
TEST(CastleEditorRun, ATaskAndAnActionPlayInTheCastleToTheirEndAndTheToolComesBack) {
  const testing_support::ChildRun tool = testing_support::RunChild(
      testing_support::BuiltProgram("gildmere-castle-editor"),
      {"--resources", std::string(GM_SOURCE_DIR) + "/resources", "--load", "0,1", "--play", "action", "--load", "0,0",
       "--play", "task", "--print", "tasks"},
      600);
  ASSERT_EQ(tool.exitCode, 0) << tool.output;
  // No story of the task model's own: the first-start story waits for the tool.
  EXPECT_NE(tool.output.find("PlotManager: authoring, the story of task 0 is not started"), std::string::npos);
  // The single action is played first and shows Plot_1_1_1; the whole task is played second and
  // reaches Plot_1_0_4. Comparing the two positions proves that both plays happened, in the order
  // of the flags.
  const std::size_t single = tool.output.find("DialogUIManager: line Plot_1_1_1 shown");
  const std::size_t last = tool.output.find("DialogUIManager: line Plot_1_0_4 shown");
  ASSERT_NE(single, std::string::npos) << tool.output;
  ASSERT_NE(last, std::string::npos) << tool.output;
  EXPECT_LT(single, last);
  // Printing comes last, so this text appears only if the tool took control back after the task
  // had played.
  EXPECT_NE(tool.output.find("tasks:\n> Task 1\n"), std::string::npos) << tool.output;
}

TEST(CastleEditorRun, WithoutOperationsOrAWindowItSaysWhatToDo) {
  const testing_support::ChildRun tool =
      testing_support::RunChild(testing_support::BuiltProgram("gildmere-castle-editor"), {"--headless"}, 120);
  // Exit code 2 stands for a run with nothing to do; a refused step gives 1, as the next test
  // checks.
  EXPECT_EQ(tool.exitCode, 2);
  EXPECT_NE(tool.output.find("give operation flags"), std::string::npos) << tool.output;
}

TEST(CastleEditorRun, ARefusedStepStopsTheRunAndNamesIt) {
  testing_support::ScopedTempDir dir;
  const std::filesystem::path copy = dir.path() / "resources";
  std::filesystem::copy(std::filesystem::path(GM_SOURCE_DIR) / "resources", copy, std::filesystem::copy_options::recursive);
  const std::string before = Read(copy / "Config/Plot/Chapter1.xml");
  // The deletion comes first on purpose: it changes what the tool holds, so a save that still ran
  // would alter the file and fail the last check.
  const testing_support::ChildRun tool = testing_support::RunChild(
      testing_support::BuiltProgram("gildmere-castle-editor"),
      {"--resources", copy.string(), "--press", "task.delete", "--press", "no.such-button", "--press", "chapter.save"}, 600);
  EXPECT_EQ(tool.exitCode, 1);
  EXPECT_NE(tool.output.find("--press no.such-button: there is no control 'no.such-button'"), std::string::npos)
      << tool.output;
  // The save after it never ran.
  EXPECT_EQ(Read(copy / "Config/Plot/Chapter1.xml"), before);
}

}  // namespace
