/*
 * Shows the room, item, stage and delay of a build section and writes edits back to the current
 * action. The three whole numbers share SetInt, and each accepted or refused edit ends by
 * rebuilding the summary through CDActionManager::Changed.
 */
#include "tools/chapter/CDBuild.h"

#include "chapter/ChapterFormat.h"
#include "core/config/MathTool.h"
#include "engine/system/Debug.h"
#include "tools/chapter/CDActionManager.h"

namespace game {

namespace {

// The member pointer picks the field to write: "3" typed as the room sets roomID to 3, and the
// summary then shows Room(3). Unreadable text is logged under the name in what, and the old number
// stays.
void SetInt(const std::string& text, int32_t CDBuildConfig::*field, const char* what) {
  CDAction* action = CDActionManager::Edited();
  if (action == nullptr) return;
  if (const auto value = MathTool::ParseInt(text)) {
    action->buildConfig.*field = *value;
  } else {
    engine::Debug::LogError(std::string(what) + " '" + text + "' is not a whole number");
  }
  CDActionManager::Changed();
}

}  // namespace

// Fields are filled without notifying, so loading does not trigger the edit handlers.
void CDBuild::Load(CDAction& action) {
  const CDBuildConfig& build = action.buildConfig;
  if (engine::InputField* f = roomID.get()) f->SetTextWithoutNotify(std::to_string(build.roomID));
  if (engine::InputField* f = itemID.get()) f->SetTextWithoutNotify(std::to_string(build.itemID));
  if (engine::InputField* f = stageID.get()) f->SetTextWithoutNotify(std::to_string(build.stageID));
  if (engine::InputField* f = delayTime.get()) f->SetTextWithoutNotify(ChapterFormat::NumberText(build.delayTime));
}

void CDBuild::OnRoomChange(const std::string& text) { SetInt(text, &CDBuildConfig::roomID, "room"); }
void CDBuild::OnItemChange(const std::string& text) { SetInt(text, &CDBuildConfig::itemID, "item"); }
void CDBuild::OnStageChange(const std::string& text) { SetInt(text, &CDBuildConfig::stageID, "stage"); }

// The delay is a float, so it cannot go through SetInt, but it follows the same steps.
void CDBuild::OnDelayChange(const std::string& text) {
  CDAction* action = CDActionManager::Edited();
  if (action == nullptr) return;
  if (const auto value = MathTool::ParseFloat(text)) {
    action->buildConfig.delayTime = *value;
  } else {
    engine::Debug::LogError("delay '" + text + "' is not a number");
  }
  CDActionManager::Changed();
}

}  // namespace game
