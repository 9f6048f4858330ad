// The idle-action script written back: the order of idle actions, steps and characters kept,
// the elements renamed by position, empty scripts left out, and the shipped file unchanged.
#include "roles/IdleActionWriter.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "roles/IdleConfigManager.h"
#include "support/LogCapture.h"

namespace {

using game::IDAction;
using game::IDInfo;
using game::IdleActionWriter;
using game::IdleConfigManager;
using game::RoleType;

// Binary mode keeps line ends as they are on disk, which the byte comparison below needs. A file
// that can't be opened reads as an empty string.
std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Parses into the caller's document, replacing its contents. A parse failure is recorded without
// stopping the test, and the read goes on with whatever root is found.
std::vector<IDInfo> ReadText(pugi::xml_document& document, const std::string& text) {
  EXPECT_TRUE(document.load_string(text.c_str()));
  return IdleConfigManager::ReadTaskList(document.child("IdleActionConfig"), "test");
}

// Writes into a new document each time and turns the whole document into text, not just the root,
// so the XML declaration is part of what is compared.
std::string Written(const std::vector<IDInfo>& tasks) {
  pugi::xml_document out;
  IdleActionWriter::SaveTask(IdleActionWriter::CreateDocument(out), tasks);
  return IdleActionWriter::ToText(out);
}

TEST(IdleActionWriter, KeepsTheOrderAndNamesIdleActionsAndStepsByTheirPlace) {
  testing_support::LogCapture log;
  pugi::xml_document in;
  const std::vector<IDInfo> tasks = ReadText(in, Read(std::filesystem::path(GM_SOURCE_DIR) / "tests/fixtures/idle/odd-names.xml"));
  // Stops here on another count, since both tasks are indexed further down.
  ASSERT_EQ(tasks.size(), 2u);
  pugi::xml_document out;
  pugi::xml_node root = IdleActionWriter::CreateDocument(out);
  // A leftover attribute and child are planted before saving, to show that saving clears the root
  // first and doesn't add to it.
  root.append_attribute("Stale").set_value("1");
  root.append_child("Old");
  IdleActionWriter::SaveTask(root, tasks);
  EXPECT_FALSE(root.attribute("Stale")) << "everything below the root is replaced";
  EXPECT_FALSE(root.child("Old"));
  pugi::xml_node first = root.first_child();
  ASSERT_STREQ(first.name(), "Action1");
  EXPECT_STREQ(first.attribute("RoleType").value(), "John");
  EXPECT_STREQ(first.first_child().name(), "Step1");
  EXPECT_STREQ(first.first_child().next_sibling().name(), "Step2");
  // A missing sibling is a null pugixml node whose name is an empty string, so the checks fail
  // without a crash.
  pugi::xml_node second = first.next_sibling();
  EXPECT_STREQ(second.name(), "Action2");
  EXPECT_STREQ(second.attribute("RoleType").value(), "Cat") << "the role by its name";
  EXPECT_STREQ(second.first_child().name(), "Step1");
  // The sections in their fixed order, the characters in theirs.
  pugi::xml_node step = first.first_child();
  EXPECT_STREQ(step.first_child().name(), "Role");
  EXPECT_STREQ(step.first_child().next_sibling().name(), "Delay");
  pugi::xml_node role = step.child("Role");
  EXPECT_STREQ(role.first_child().name(), "John");
  EXPECT_STREQ(role.first_child().next_sibling().name(), "Cat") << "one empty entry is still an entry";
  // Read back, it is the same script.
  pugi::xml_document again;
  // The written text goes back through the same reader into a second document, so the comparison
  // is of parsed values and the changed element names don't matter.
  const std::vector<IDInfo> reread = ReadText(again, IdleActionWriter::ToText(out));
  ASSERT_EQ(reread.size(), 2u);
  EXPECT_EQ(reread[1], tasks[1]);
  EXPECT_EQ(reread[0].actions[1], tasks[0].actions[1]);
}

TEST(IdleActionWriter, WritesOnlyWhatIsSetAndOnlyTheTrueFlags) {
  IDInfo info;
  info.startTask = "1-0";
  info.endTask = "1-5";
  info.roleType = RoleType::Arthur;
  IDAction step;
  step.roleConfig.isSet = true;
  // Both characters have empty lists, so no Role element is written although the section is set.
  // One empty entry would be enough to write it, as the test above shows.
  step.roleConfig.roles = {{RoleType::Cat, {}}, {RoleType::John, {}}};
  step.convConfig.isSet = true;  // with no entries
  step.otherConfig.isSet = true;
  step.otherConfig.isCatRename = true;
  // Set after the Other section but written before it: the output order is fixed. The third field
  // stays at its default, which gives "12;3;0".
  step.buildConfig.isSet = true;
  step.buildConfig.roomID = 12;
  step.buildConfig.itemID = 3;
  // Nothing but the set mark, and still a bare Audio element comes out, unlike the Role and
  // conversation sections.
  step.audioConfig.isSet = true;
  step.delayConfig.isSet = true;
  step.delayConfig.delayTime = 1.5f;
  // The untouched second step is written as an empty Step2, so a step with no content keeps its
  // place in the numbering.
  info.actions = {step, IDAction{}};
  // Has no steps and no role chosen: it is still written, as a closed element with the default
  // role's name.
  IDInfo none;
  none.startTask = "0-0";
  none.endTask = "0-0";
  EXPECT_EQ(Written({info, none}),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<IdleActionConfig>\n"
            "  <Action1 StartTask=\"1-0\" EndTask=\"1-5\" RoleType=\"Arthur\">\n"
            "    <Step1 Time=\"-1\">\n"
            "      <Build Data=\"12;3;0\" />\n"
            "      <Other IsCatRename=\"True\" />\n"
            "      <Audio />\n"
            "      <Delay DelayTime=\"1.5\" />\n"
            "    </Step1>\n"
            "    <Step2 Time=\"-1\" />\n"
            "  </Action1>\n"
            "  <Action2 StartTask=\"0-0\" EndTask=\"0-0\" RoleType=\"Brena\" />\n"
            "</IdleActionConfig>\n");
}

TEST(IdleActionWriter, TheShippedScriptComesBackByteForByte) {
  testing_support::LogCapture log;
  const std::string shipped = Read(std::filesystem::path(GM_SOURCE_DIR) / "resources/Config/IdleAction/IdleActionConfig.xml");
  // Without this a missing file would be compared as an empty script.
  ASSERT_FALSE(shipped.empty());
  pugi::xml_document in;
  const std::vector<IDInfo> tasks = ReadText(in, shipped);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
  // Compares text and not parsed values, so indentation, attribute order and the final line end
  // count too. As the writer names elements by position, this holds only while the shipped file
  // numbers its idle actions and steps from 1 without gaps.
  EXPECT_EQ(Written(tasks), shipped);
}

}  // namespace
