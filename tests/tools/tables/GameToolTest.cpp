// The spreadsheet conversions of the development panel: each button runs "python" from PATH
// with its script, spreadsheet and output folder as three arguments, and reads its output.
#include "tools/tables/GameTool.h"

#include <gtest/gtest.h>

#ifdef GM_DEV_BUILD

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "support/EngineFixture.h"
#include "support/ScopedTempDir.h"

namespace {

using game::GameTool;

// A stand-in "python" first on PATH that writes each argument on a line of its own.
class GameToolTest : public testing_support::EngineFixture {
 protected:
  // The script appends with >>, so the arguments of successive conversions pile up in one file in
  // call order. It then prints "converted" without a newline, which is the output Run is expected
  // to read.
  GameToolTest() {
    const auto fake = bin.path() / "python";
    std::ofstream(fake) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"" +
                               (bin.path() / "calls").string() + "\"\nprintf 'converted'\n";
    // Without the execute permission the PATH search could not start the script.
    std::filesystem::permissions(fake, std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    // Copied into a string before setenv, which may invalidate the pointer from getenv. An unset
    // PATH is kept as empty text, since a string cannot be built from null.
    oldPath = path != nullptr ? path : "";
    setenv("PATH", (bin.path().string() + ":" + oldPath).c_str(), 1);
  }
  // PATH belongs to the whole process, so it is put back for the tests that run after this one.
  ~GameToolTest() override { setenv("PATH", oldPath.c_str(), 1); }

  // Returns every argument recorded so far, one per entry, or an empty list if the script never
  // ran.
  std::vector<std::string> Calls() const {
    std::ifstream in(bin.path() / "calls");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  testing_support::ScopedTempDir bin;
  std::string oldPath;
};

struct ButtonCase {
  // A pointer to member function, so one loop can press every button on the same tool.
  void (GameTool::*button)();
  const char* script;
  const char* sheet;
  const char* output;
};

TEST_F(GameToolTest, EveryButtonRunsItsConversionWithThreeArguments) {
  // Paths are compared as plain text, so the double slash in the first two sheets is part of what
  // is expected.
  const ButtonCase cases[] = {
      {&GameTool::BtnExcelToJsonClicked, "generate_plot.py", "Excel//PlotConfig.xlsx", "Plot/"},
      {&GameTool::BtnTaskExcelToJsonClicked, "generate_task.py", "Excel//TaskConfig.xlsx", "Task/"},
      {&GameTool::BtnLanguageExcelToJsonClicked, "generate_language.py", "Excel/LanguageConfig.xlsx", "Language/"},
      {&GameTool::BtnShopExcelToJsonClicked, "generate_shop.py", "Excel/ShopConfig.xlsx", "Shop/"},
      {&GameTool::BtnSaleExcelToJsonClicked, "generate_sale.py", "Excel/SaleConfig.xlsx", "Sale/"},
      {&GameTool::BtnItemExcelToJsonClicked, "generate_item.py", "Excel/ItemConfig.xlsx", "Item/"},
      {&GameTool::BtnIdleActionExcelToJsonClicked, "generate_idleaction.py", "Excel/IdleActionConfig.xlsx",
       "IdleAction/"},
      {&GameTool::BtnAddMovesExcelToJsonClicked, "generate_addMoves.py", "Excel/AddMovesConfig.xlsx", "AddMoves/"},
      {&GameTool::BtnRoleExcelToJsonClicked, "generate_role.py", "Excel/RoleConfig.xlsx", "Role/"},
      {&GameTool::BtnEditorExcelToJsonClicked, "generate_editor.py", "Excel/EditorConfig.xlsx", "Editor/"},
  };
  GameTool& tool = engine::GameObject::Create("Tools").AddComponent<GameTool>();
  const std::string root = GameTool::DataPath();
  std::vector<std::string> expected;
  for (const ButtonCase& c : cases) {
    // The conversion must have finished by the time the button method returns, because the calls
    // are read right after the loop.
    std::invoke(c.button, tool);
    expected.push_back(root + "/GameTools/Python/" + c.script);
    expected.push_back(root + "/GameTools/" + c.sheet);
    expected.push_back(root + "/Resources/Config/" + c.output);
  }
  // Ten buttons with three arguments each give 30 lines. One comparison covers the values, their
  // order and the absence of extra arguments.
  EXPECT_EQ(Calls(), expected);
}

TEST_F(GameToolTest, TheOutputIsReadWhole) {
  // The space and the semicolon would split the command if a shell read them unquoted. Finding the
  // same three arguments in Calls shows that each arrived whole.
  const GameTool::Conversion conversion{"/a b.py", "/sheet;x.xlsx", "/out/"};
  EXPECT_EQ(GameTool::Run(conversion), "command output converted");
  EXPECT_EQ(Calls(), GameTool::Arguments(conversion));
  EXPECT_EQ(GameTool::Arguments(conversion)[0], GameTool::DataPath() + "/a b.py");
}

TEST_F(GameToolTest, AMissingProgramIsLogged) {
  setenv("PATH", "/nonexistent-gildmere", 1);
  // With nothing to read, only the fixed prefix is left, so the log is what tells a failed start
  // from a silent conversion.
  EXPECT_EQ(GameTool::Run({"/s.py", "/x.xlsx", "/o/"}), "command output ");
  EXPECT_TRUE(log.Contains("Conversion not started"));
}

}  // namespace

#endif  // GM_DEV_BUILD
