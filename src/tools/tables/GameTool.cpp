// Each button runs one conversion script with its three paths as separate arguments, never
// through a shell, so a path with blanks or quotes reaches the script unchanged.
#include "tools/tables/GameTool.h"

#ifdef GM_DEV_BUILD

#include "core/log/DebugType.h"
#include "core/log/DebugUtils.h"
#include "engine/system/Process.h"
#include "engine/system/Resources.h"

namespace game {

namespace {

// The separating blanks of the old command line are gone: every path is its own argument.
constexpr GameTool::Conversion kPlot{"/GameTools/Python/generate_plot.py", "/GameTools/Excel//PlotConfig.xlsx",
                                     "/Resources/Config/Plot/"};
// The three paths stand in the order the script receives them. Each begins with a slash because
// Arguments joins it to the data folder by plain concatenation.
constexpr GameTool::Conversion kTask{"/GameTools/Python/generate_task.py", "/GameTools/Excel//TaskConfig.xlsx",
                                     "/Resources/Config/Task/"};
constexpr GameTool::Conversion kLanguage{"/GameTools/Python/generate_language.py",
                                         "/GameTools/Excel/LanguageConfig.xlsx", "/Resources/Config/Language/"};
constexpr GameTool::Conversion kShop{"/GameTools/Python/generate_shop.py", "/GameTools/Excel/ShopConfig.xlsx",
                                     "/Resources/Config/Shop/"};
constexpr GameTool::Conversion kSale{"/GameTools/Python/generate_sale.py", "/GameTools/Excel/SaleConfig.xlsx",
                                     "/Resources/Config/Sale/"};
constexpr GameTool::Conversion kItem{"/GameTools/Python/generate_item.py", "/GameTools/Excel/ItemConfig.xlsx",
                                     "/Resources/Config/Item/"};
constexpr GameTool::Conversion kIdleAction{"/GameTools/Python/generate_idleaction.py",
                                           "/GameTools/Excel/IdleActionConfig.xlsx", "/Resources/Config/IdleAction/"};
// This script's name has a capital M, unlike the others; where file names are case-sensitive, the
// spelling has to match the file.
constexpr GameTool::Conversion kAddMoves{"/GameTools/Python/generate_addMoves.py",
                                         "/GameTools/Excel/AddMovesConfig.xlsx", "/Resources/Config/AddMoves/"};
constexpr GameTool::Conversion kRole{"/GameTools/Python/generate_role.py", "/GameTools/Excel/RoleConfig.xlsx",
                                     "/Resources/Config/Role/"};
constexpr GameTool::Conversion kEditor{"/GameTools/Python/generate_editor.py", "/GameTools/Excel/EditorConfig.xlsx",
                                       "/Resources/Config/Editor/"};

}  // namespace

// Takes the parent of the resource root, because the conversions name "/Resources" themselves.
// With the root at /work/game/Resources this gives /work/game.
std::string GameTool::DataPath() { return engine::Resources::Root().parent_path().string(); }

// For kTask and the data folder /work/game, the first argument is
// /work/game/GameTools/Python/generate_task.py. The strings are fresh copies, so they don't depend
// on the conversion's views.
std::vector<std::string> GameTool::Arguments(const Conversion& conversion) {
  const std::string root = DataPath();
  return {root + std::string(conversion.script), root + std::string(conversion.sheet),
          root + std::string(conversion.outputFolder)};
}

// Only a program that did not start is logged as an error. The return value has the same form in
// either case, so a caller cannot tell from the prefix whether the script ran.
std::string GameTool::Run(const Conversion& conversion) {
  const engine::ProcessResult result = engine::Process::Run(std::string(kProgram), Arguments(conversion));
  if (!result.started) DebugUtils::LogError(DebugType::Other, "Conversion not started: " + result.error);
  return "command output " + result.output;
}

// The handlers drop the text Run returns; of a click's outcome they pass on nothing but the error
// Run logs when the program does not start. A new table needs a Conversion above and a handler
// here.
void GameTool::BtnExcelToJsonClicked() { Run(kPlot); }
void GameTool::BtnTaskExcelToJsonClicked() { Run(kTask); }
void GameTool::BtnLanguageExcelToJsonClicked() { Run(kLanguage); }
void GameTool::BtnShopExcelToJsonClicked() { Run(kShop); }
void GameTool::BtnSaleExcelToJsonClicked() { Run(kSale); }
void GameTool::BtnItemExcelToJsonClicked() { Run(kItem); }
void GameTool::BtnIdleActionExcelToJsonClicked() { Run(kIdleAction); }
void GameTool::BtnAddMovesExcelToJsonClicked() { Run(kAddMoves); }
void GameTool::BtnRoleExcelToJsonClicked() { Run(kRole); }
void GameTool::BtnEditorExcelToJsonClicked() { Run(kEditor); }

}  // namespace game

#endif  // GM_DEV_BUILD
