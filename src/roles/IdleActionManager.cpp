// Loading and looking up the idle behaviour tables.
#include "roles/IdleActionManager.h"

#include <algorithm>
#include <optional>

#include "core/config/JsonAsset.h"
#include "core/config/MathTool.h"
#include "core/log/DebugUtils.h"
#include "engine/system/Resources.h"
#include "roles/TaskWindow.h"

namespace game {
namespace {

// Fills five row vectors from JSON tables and answers look-ups by scanning them in row order.
// Awake loads the tables once, takes the line breaks out of the step lists and logs the action
// rows whose task window cannot be parsed. The look-ups change nothing and return text, where an
// empty string stands for no match, so an empty table and an absent row look alike to the caller.
template <class Row>
std::vector<Row> Table(std::string_view path) {
  // An absent table and one that does not load both come back as an empty vector, so the look-ups
  // need no check for a failed load.
  if (!engine::Resources::Exists(path)) return {};
  std::optional<std::vector<Row>> rows = JsonAsset::LoadRecords<Row>(path);
  return rows ? std::move(*rows) : std::vector<Row>{};
}

}  // namespace

void IdleActionManager::Awake() {
  ClaimInstance();
  LoadTables();
}

void IdleActionManager::LoadTables() {
  actionConfig = Table<ActionConfigData>(ActionConfigPath);
  stepConfig = Table<StepConfigData>(StepConfigPath);
  walkConfig = Table<WalkConfigData>(WalkConfigPath);
  bubbleConfig = Table<BubbleConfigData>(BubbleConfigPath);
  animConfig = Table<AnimConfigData>(AnimConfigPath);
  // Edits stepConfig in place, so it has to follow that table's load.
  RemoveSpecialChar();
  for (const ActionConfigData& row : actionConfig) {
    // A bad row is only logged and stays in the table; JudgeRightTask parses the window again and
    // refuses it there.
    if (TaskWindow::Parse(row.StartTaskID, row.TaskID)) continue;
    DebugUtils::LogError(DebugType::Plot, std::string(ActionConfigPath) + ": row " + std::to_string(row.ID) +
                                              ": the task window \"" + row.StartTaskID + "\" to \"" + row.TaskID +
                                              "\" is not two stage-task pairs; never chosen");
  }
}

void IdleActionManager::RemoveSpecialChar() {
  for (StepConfigData& row : stepConfig) {
    // Carriage returns go too, so a table saved with Windows line ends also reads as one line.
    std::erase_if(row.ActionStep, [](char c) { return c == '\n' || c == '\r'; });
  }
}

bool IdleActionManager::JudgeRightTask(const ActionConfigData& row) const {
  const std::optional<TaskWindow> window = TaskWindow::Parse(row.StartTaskID, row.TaskID);
  return window && window->ContainsLastFinished(TaskWindow::Between::Outside);
}

std::string IdleActionManager::GetUnlockStepId(int roleType) const {
  std::string ids;
  for (const ActionConfigData& row : actionConfig) {
    // Rows are joined in table order and repeated ids stay: "3,5" and "8" give "3,5,8,", so a
    // caller that splits at ',' meets an empty last part.
    if (row.RoleType == roleType && JudgeRightTask(row)) ids += row.StepAction + ",";
  }
  return ids;
}

std::string IdleActionManager::GetActionStepById(int stepID) const {
  const auto row = std::find_if(stepConfig.begin(), stepConfig.end(),
                                [stepID](const StepConfigData& r) { return r.ID == stepID; });
  return row != stepConfig.end() ? row->ActionStep : std::string();
}

std::string IdleActionManager::GetWalkPosition(int walkType) const {
  std::string positions;
  for (const WalkConfigData& row : walkConfig) {
    if (row.Type == walkType) positions += row.Position + ";";
  }
  return positions;
}

std::string IdleActionManager::GetBubbleText(int bubbleType) const {
  std::string texts;
  for (const BubbleConfigData& row : bubbleConfig) {
    if (row.Type == bubbleType) texts += row.Text + ";";
  }
  return texts;
}

std::string IdleActionManager::GetAnimName(std::string_view animType) const {
  if (animType.empty()) return {};
  // The first character is the role letter and the rest the row id. The check for empty text above
  // keeps substr(1) from throwing.
  const std::optional<int32_t> id = MathTool::ParseInt(animType.substr(1));
  if (!id) return {};
  // Searching from the back lets a later duplicate win, while GetActionStepById searches forward
  // and takes the first.
  const auto row = std::find_if(animConfig.rbegin(), animConfig.rend(),
                                [&id](const AnimConfigData& r) { return r.ID == *id; });
  if (row == animConfig.rend()) return {};
  switch (animType.front()) {
    case 'A': return row->Brena;
    case 'B': return row->John;
    case 'K': return row->Arthur;
    case 'M': return row->Dezu;
    case 'C': return row->Cat;
    default: return {};
  }
}

}  // namespace game
