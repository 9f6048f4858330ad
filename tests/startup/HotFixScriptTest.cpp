// The hot-fix host: the level override read as JSON (absent, empty, broken and null files give
// nothing), the interpreter's one start-up statement, and modules only from the shipped folder,
// never from the data folder a download writes to.
#include "startup/HotFixScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/BootSceneFixture.h"
#include "engine/system/Application.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Resources.h"
#include "script/LuaHost.h"
#include "support/EngineFixture.h"
#include "support/ScopedDataDir.h"
#include "support/ScopedTempDir.h"

namespace {

using game::HotFixScript;

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

class HotFixScriptTest : public testing_support::EngineFixture {
 protected:
  HotFixScriptTest() {
    engine::Resources::SetRoot(resources.path());
    host = &engine::GameObject::Create("HotFix").AddComponent<HotFixScript>();
  }
  ~HotFixScriptTest() override { engine::Resources::SetRoot({}); }

  void Override(int level, const std::string& text) {
    WriteFile(data.path() / ("Level/level_" + std::to_string(level) + ".txt"), text);
  }

  testing_support::ScopedDataDir data;
  testing_support::ScopedTempDir resources;
  HotFixScript* host = nullptr;
};

TEST_F(HotFixScriptTest, TheOverrideIsReadAsJsonWhenSound) {
  EXPECT_EQ(HotFixScript::Instance(), host);
  EXPECT_FALSE(host->LoadLevelData(7));  // no "/Level" folder at all
  Override(7, R"({"move": 20, "boards": []})");
  const auto node = host->LoadLevelData(7);
  ASSERT_TRUE(node);
  EXPECT_EQ((*node)["move"], 20);
  EXPECT_FALSE(host->LoadLevelData(8));
}

TEST_F(HotFixScriptTest, AnOverrideThatGivesNoNodeGivesNothing) {
  const struct {
    const char* text;
    bool logged;
  } cases[] = {{"", false}, {"null", false}, {"{\"move\": ", true}, {"not json", true}};
  for (const auto& c : cases) {
    log.Clear();
    Override(3, c.text);
    EXPECT_FALSE(host->LoadLevelData(3)) << c.text;
    EXPECT_EQ(log.Contains("is not JSON; the shipped level is used"), c.logged) << c.text;
  }
}

// The fixed statement prints a line of no meaning: it runs, and the log does not carry it.
TEST_F(HotFixScriptTest, TheFirstFrameRunsTheFixedStatementWithoutLoggingIt) {
  EXPECT_FALSE(host->luaEnv);
  Step(5);
  ASSERT_TRUE(host->luaEnv);
  EXPECT_EQ(log.CountContaining("asdfasdf1"), 0u);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
  EXPECT_TRUE(host->luaEnv->RunChunk("print('still works')", "chunk").Ok());
  EXPECT_FALSE(log.Contains("still works"));
}

TEST_F(HotFixScriptTest, ModulesComeOnlyFromTheShippedFolder) {
  WriteFile(resources.path() / "Lua/util.lua.txt", "return { answer = 42 }");
  // What the download chain unpacks into the data folder is never loaded.
  WriteFile(data.path() / "Lua/level.lua.txt", "print('downloaded code ran')");
  Step();
  ASSERT_TRUE(host->luaEnv);

  const auto util = host->MyLoader("util");
  ASSERT_TRUE(util);
  EXPECT_EQ(std::string(util->begin(), util->end()), "return { answer = 42 }");
  EXPECT_FALSE(host->MyLoader("level"));
  for (const char* refused : {"../util", "Lua/util", "..\\util", "", "a..b"}) {
    EXPECT_FALSE(host->MyLoader(refused)) << refused;
  }

  EXPECT_TRUE(host->luaEnv->RunChunk("return require('util').answer", "chunk").Ok());
  EXPECT_FALSE(host->luaEnv->RunChunk("require 'level'", "chunk").Ok());
  EXPECT_FALSE(log.Contains("downloaded code ran"));
}

TEST_F(HotFixScriptTest, DestroyingTheHostReleasesTheInterpreter) {
  Step();
  ASSERT_TRUE(host->luaEnv);
  engine::Object::DestroyImmediate(host);
  EXPECT_EQ(HotFixScript::Instance(), nullptr);
}

class HotFixBootTest : public testing_support::BootSceneFixture {};

TEST_F(HotFixBootTest, TheStartSceneHostsTheInterpreterBeforeAnyLevelIsRead) {
  Boot();
  ASSERT_NE(HotFixScript::Instance(), nullptr);
  ASSERT_TRUE(StepUntilMenu());
  EXPECT_TRUE(HotFixScript::Instance()->luaEnv);
  EXPECT_EQ(log.CountContaining("asdfasdf1"), 0u);
  // The chain is not started by the boot: nothing is made in the data folder for it.
  EXPECT_FALSE(std::filesystem::exists(engine::Application::persistentDataPath() + "/AB"));
}

}  // namespace
