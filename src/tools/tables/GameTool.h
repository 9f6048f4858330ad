// The development panel that turns the design spreadsheets into the JSON tables by running the
// conversion scripts; compiled only into development builds.
#pragma once

#ifdef GM_DEV_BUILD

#include <string>
#include <string_view>
#include <vector>

#include "engine/objects/Component.h"

namespace game {

class GameTool : public engine::Component {
 public:
  static constexpr std::string_view kProgram = "python";

  // One conversion: the script, the spreadsheet and the output folder, each under the data
  // folder.
  struct Conversion {
    std::string_view script;
    std::string_view sheet;
    std::string_view outputFolder;
  };

  void BtnExcelToJsonClicked();
  void BtnTaskExcelToJsonClicked();
  void BtnLanguageExcelToJsonClicked();
  void BtnShopExcelToJsonClicked();
  void BtnSaleExcelToJsonClicked();
  void BtnItemExcelToJsonClicked();
  void BtnIdleActionExcelToJsonClicked();
  void BtnAddMovesExcelToJsonClicked();
  void BtnRoleExcelToJsonClicked();
  void BtnEditorExcelToJsonClicked();

  // The folder the tools work in: the project folder holding the resources.
  static std::string DataPath();
  // The three paths, each one argument of the program.
  static std::vector<std::string> Arguments(const Conversion& conversion);
  // Runs the program on the conversion and returns "command output " followed by what it wrote.
  static std::string Run(const Conversion& conversion);
};

}  // namespace game

#endif  // GM_DEV_BUILD
