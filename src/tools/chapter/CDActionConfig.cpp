/*
 * Ties the six section toggles, buttons and panels and the time field to the action that
 * CDActionManager holds as current. A section button opens one panel and has that section load the
 * action, while toggle and time edits are written straight into it. ShowAction puts an action's
 * flags into the toggles and CopyToggles reads them back, which the manager uses around a change
 * of action. Each handler fetches the current action anew and changes nothing when there is none.
 */
#include "tools/chapter/CDActionConfig.h"

#include "core/config/MathTool.h"
#include "engine/system/Debug.h"
#include "chapter/ChapterFormat.h"
#include "tools/chapter/CDActionManager.h"
#include "tools/chapter/CDAudio.h"
#include "tools/chapter/CDBuild.h"
#include "tools/chapter/CDCamera.h"
#include "tools/chapter/CDConversation.h"
#include "tools/chapter/CDOther.h"
#include "tools/chapter/CDRoleAnimation.h"

namespace game {

void CDActionConfig::Awake() { ClaimInstance(); }

void CDActionConfig::OnDestroy() { ReleaseInstance(); }

// The reference points into the action itself, so assigning through it edits the action. A number
// outside 0 to 5 would also end at the audio flag, so callers check the range first or loop below
// kSectionCount.
bool& CDActionConfig::SectionFlag(CDAction& action, int section) {
  switch (static_cast<CDSection>(section)) {
    case CDSection::Camera: return action.camConfig.isSet;
    case CDSection::Role: return action.roleConfig.isSet;
    case CDSection::Conversation: return action.convConfig.isSet;
    case CDSection::Build: return action.buildConfig.isSet;
    case CDSection::Other: return action.otherConfig.isSet;
    case CDSection::Audio: break;
  }
  return action.audioConfig.isSet;
}

void CDActionConfig::CloseAll() {
  for (auto& panel : panels) {
    if (engine::GameObject* go = panel.get()) go->SetActive(false);
  }
}

// With several panels active, the lowest index is returned.
int CDActionConfig::openPanel() const {
  for (int i = 0; i < kSectionCount; ++i) {
    if (engine::GameObject* go = panels[static_cast<std::size_t>(i)].get(); go != nullptr && go->activeSelf()) return i;
  }
  return -1;
}

void CDActionConfig::SelectBtnClicked(int idx) {
  CDActionManager* actions = CDActionManager::Instance();
  CDAction* action = actions != nullptr ? actions->GetCurrentAction() : nullptr;
  if (action == nullptr || idx < 0 || idx >= kSectionCount) return;
  // Closing comes after the checks, so a refused click leaves the open panel alone, and before the
  // activation, so one panel shows at a time.
  CloseAll();
  if (engine::GameObject* go = panels[static_cast<std::size_t>(idx)].get()) go->SetActive(true);
  switch (static_cast<CDSection>(idx)) {
    case CDSection::Camera:
      if (CDCamera* p = CDCamera::Instance()) p->Load(*action);
      break;
    case CDSection::Role:
      if (CDRoleAnimation* p = CDRoleAnimation::Instance()) p->Load(*action);
      break;
    case CDSection::Conversation:
      if (CDConversation* p = CDConversation::Instance()) p->Load(*action);
      break;
    case CDSection::Build:
      if (CDBuild* p = CDBuild::Instance()) p->Load(*action);
      break;
    case CDSection::Other:
      if (CDOther* p = CDOther::Instance()) p->Load(*action);
      break;
    case CDSection::Audio:
      if (CDAudio* p = CDAudio::Instance()) p->Load(*action);
      break;
  }
}

void CDActionConfig::OnPanelActiveValueChange(int idx, bool on) {
  CDActionManager* actions = CDActionManager::Instance();
  CDAction* action = actions != nullptr ? actions->GetCurrentAction() : nullptr;
  if (action == nullptr || idx < 0 || idx >= kSectionCount) return;
  SectionFlag(*action, idx) = on;
  // The summary lists only sections whose flag is set, so switching one changes its lines.
  actions->UpdateActionInfo();
}

void CDActionConfig::OnTimeValueChange(const std::string& text) {
  engine::Debug::Log("value " + text);
  CDActionManager* actions = CDActionManager::Instance();
  CDAction* action = actions != nullptr ? actions->GetCurrentAction() : nullptr;
  if (action == nullptr) return;
  // Empty text or a leading minus gives -1, so "-3" is stored as -1 too. "2.5" is stored as 2.5,
  // while "abc" is logged and the old time stays.
  if (text.empty() || text[0] == '-') {
    action->tm = -1.0f;
    return;
  }
  if (const auto value = MathTool::ParseFloat(text)) {
    action->tm = *value;
  } else {
    engine::Debug::LogError("action time '" + text + "' is not a number");
  }
}

void CDActionConfig::Init() {
  if (engine::InputField* field = actionTime.get()) field->SetTextWithoutNotify("-1");
}

void CDActionConfig::UnselectAllToggle() {
  for (auto& toggle : panelActive) {
    if (engine::Toggle* t = toggle.get()) t->SetIsOnWithoutNotify(false);
  }
}

void CDActionConfig::ShowAction(const CDAction& action) {
  if (engine::InputField* field = actionTime.get()) field->SetTextWithoutNotify(ChapterFormat::NumberText(action.tm));
  // SectionFlag takes a non-const action, so the flags are read from a copy. The controls are set
  // without notifying, which keeps their change handlers from writing back while an action is
  // merely being shown.
  CDAction copy = action;
  for (int i = 0; i < kSectionCount; ++i) {
    if (engine::Toggle* t = panelActive[static_cast<std::size_t>(i)].get()) t->SetIsOnWithoutNotify(SectionFlag(copy, i));
  }
  CloseAll();
}

void CDActionConfig::CopyToggles(CDAction& action) const {
  for (int i = 0; i < kSectionCount; ++i) {
    if (const engine::Toggle* t = panelActive[static_cast<std::size_t>(i)].get()) SectionFlag(action, i) = t->isOn();
  }
}

}  // namespace game
