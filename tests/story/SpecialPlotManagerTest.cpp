// The special-plot file read by the chapter rules with its own build and room reads.
#include "story/SpecialPlotManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/objects/GameObject.h"
#include "engine/system/Resources.h"
#include "support/EngineFixture.h"
#include "support/ScopedTempDir.h"

namespace {

using game::SpecialPlotManager;

// Reads the script Config/Plot/MagicPlot from a chosen resource root into taskList and checks what
// survives. The constructor points the root at the story fixtures and adds the manager, but
// reading waits until a test calls GetSpecialPlotData. Tests of bad input therefore replace the
// root first and then read.
class SpecialPlotManagerTest : public testing_support::EngineFixture {
 protected:
  SpecialPlotManagerTest() {
    engine::Resources::SetRoot(std::filesystem::path(GM_SOURCE_DIR) / "tests/fixtures/story");
    plots = &engine::GameObject::Create("SpecialPlot").AddComponent<SpecialPlotManager>();
  }
  // The root is static state, so it is cleared here to keep it from reaching later tests.
  ~SpecialPlotManagerTest() override { engine::Resources::SetRoot({}); }

  SpecialPlotManager* plots = nullptr;
};

TEST_F(SpecialPlotManagerTest, BuildsHaveNoDelayAndNoRoomOpens) {
  EXPECT_EQ(SpecialPlotManager::Instance(), plots);
  plots->GetSpecialPlotData();
  // Stops the test on a wrong count, since the lines below index both tasks.
  ASSERT_EQ(plots->taskList.size(), 2u);
  const game::CDAction& action = plots->taskList[0].actions.at(0);
  EXPECT_EQ(action.buildConfig.roomID, 2);
  EXPECT_EQ(action.buildConfig.itemID, 5);
  EXPECT_EQ(action.buildConfig.stageID, 3);
  EXPECT_FLOAT_EQ(action.buildConfig.delayTime, 0.0f);
  EXPECT_TRUE(action.otherConfig.isSet);
  EXPECT_EQ(action.otherConfig.unlockRoomID, 0);
  EXPECT_TRUE(plots->taskList[1].subTaskList.has_value());
  EXPECT_EQ(std::string(plots->_plotRoot.name()), "MagicPlot");
}

// A read appends and does not clear, so two tasks become 2 + 2 = 4.
TEST_F(SpecialPlotManagerTest, ReadingTwiceDoublesTheList) {
  plots->GetSpecialPlotData();
  plots->GetSpecialPlotData();
  EXPECT_EQ(plots->taskList.size(), 4u);
}

// T1 is complete, the action in T2 lacks its Time, and T3 would be valid. Reading stops at the
// fault, so one task remains and T3 is never added.
TEST_F(SpecialPlotManagerTest, AFaultKeepsTheTasksBeforeIt) {
  testing_support::ScopedTempDir dir;
  std::filesystem::create_directories(dir.path() / "Config/Plot");
  {
    // The inner scope closes the stream, so the text is on disk before the manager reads it.
    std::ofstream out(dir.path() / "Config/Plot/MagicPlot.xml");
    out << "<MagicPlot><T1><A Time=\"1\"/></T1><T2><A/></T2><T3><A Time=\"1\"/></T3></MagicPlot>";
  }
  engine::Resources::SetRoot(dir.path());
  plots->GetSpecialPlotData();
  EXPECT_EQ(plots->taskList.size(), 1u);
  EXPECT_TRUE(log.Contains("Config/Plot/MagicPlot: MagicPlot/T2/A: attribute \"Time\" is missing"));
}

TEST_F(SpecialPlotManagerTest, AMissingFileIsAnError) {
  engine::Resources::SetRoot(std::filesystem::path(GM_SOURCE_DIR) / "tests/fixtures/text");
  plots->GetSpecialPlotData();
  EXPECT_TRUE(plots->taskList.empty());
  EXPECT_TRUE(log.Contains("Config/Plot/MagicPlot: the script is missing"));
}

}  // namespace
