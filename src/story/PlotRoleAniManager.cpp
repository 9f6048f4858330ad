// The characters' part of a story.
#include "story/PlotRoleAniManager.h"

#include "core/config/JsonAsset.h"
#include "core/config/MathTool.h"
#include "engine/system/Resources.h"
#include "engine/loop/Waits.h"
#include "roles/RoleHooks.h"
#include "roles/RoleManager.h"
#include "story/PlotManager.h"

namespace game {

void PlotRoleAniManager::Awake() {
  instance = this;
  if (engine::Resources::Exists(RoleAniConfigPath)) {
    // A table that fails to load leaves roleAniConfig as it was.
    if (auto rows = JsonAsset::LoadRecords<RoleAniConfigData>(RoleAniConfigPath)) roleAniConfig = std::move(*rows);
  }
  // Role scripts report their end through this hook with the step number given to Run.
  RoleHooks::SetPlotScriptFinished([](int32_t step) {
    if (PlotRoleAniManager* manager = PlotRoleAniManager::Instance()) manager->FinishOneCondition(step);
  });
}

void PlotRoleAniManager::OnDestroy() {
  // An instance that is no longer current must leave the hook to the one that replaced it.
  if (instance.get() == this) RoleHooks::SetPlotScriptFinished({});
}

void PlotRoleAniManager::StartRoleAction(const CDRoleConfig& currRoleConfig, int32_t currStep) {
  // Ends the watchers of an earlier step; ProcessRoleMove reads plotStep only when it reports, so
  // an old one would report for the new step.
  StopAllCoroutines();
  plotStep = currStep;
  // Cleared before the watcher starts, because ProcessRoleMove reports as soon as it finds the
  // flag set.
  isStepFinished = false;
  StartCoroutine(ProcessRoleMove());
  stepFinishCondition.clear();
  RoleManager* roles = RoleManager::Instance();
  if (currRoleConfig.roles.empty() || roles == nullptr) {
    // Nobody to wait for: the step's role part is over.
    isStepFinished = true;
    return;
  }
  for (const auto& [type, script] : currRoleConfig.roles) {
    if (Role* role = roles->GetRole(type)) {
      stepFinishCondition.push_back(false);
      role->Run(script, plotStep);
      continue;
    }
    // A character that cannot be created opens no condition, so the step does not wait for it.
    if (roles->CreateRoleWithRoleType(type) == nullptr) continue;
    stepFinishCondition.push_back(false);
    StartCoroutine(RoleProcessActioin(type, script));
  }
  if (stepFinishCondition.empty()) isStepFinished = true;
}

// Starts a newly created character one frame later. The script is taken by value because the
// caller's configuration may be gone by then, and the role is looked up again for the same reason.
engine::Routine PlotRoleAniManager::RoleProcessActioin(RoleType type, CDRoleAnim script) {
  co_await engine::NextFrame{};
  RoleManager* roles = RoleManager::Instance();
  Role* role = roles != nullptr ? roles->GetRole(type) : nullptr;
  if (role == nullptr) co_return;
  role->UnderPlotControl();
  role->Run(script, plotStep);
}

// Turns the end of all the characters' work into a single report to the story player, however many
// characters took part.
engine::Routine PlotRoleAniManager::ProcessRoleMove() {
  while (!isStepFinished) co_await engine::NextFrame{};
  FinishStep();
}

void PlotRoleAniManager::FinishOneCondition(int32_t currStep) {
  // Drops late reports: with plotStep 3, a script started for step 2 completes nothing.
  if (currStep != plotStep) return;
  isStepFinished = FinishFirstCondition(stepFinishCondition);
}

void PlotRoleAniManager::FinishStep() {
  if (PlotManager* plot = PlotManager::Instance()) plot->FinishOneCondition(plotStep);
}

void PlotRoleAniManager::StopStep() {
  // A running ProcessRoleMove sees the flag and still reports plotStep after the stop.
  isStepFinished = true;
  if (RoleManager* roles = RoleManager::Instance()) roles->StopAni();
}

// Skips the first character, so "A12" looks up 12. Text without a readable number becomes -1 and
// is looked up like any other id; the first matching row is returned.
std::optional<RoleAniConfigData> PlotRoleAniManager::GetRoleAni(const std::string& roleAniIDString) {
  currRoleAniString = roleAniIDString;
  const std::string rest = roleAniIDString.empty() ? "" : roleAniIDString.substr(1);
  const int32_t id = rest.empty() ? -1 : MathTool::ParseInt(rest).value_or(-1);
  for (const RoleAniConfigData& row : roleAniConfig) {
    if (row.ID == id) return row;
  }
  return std::nullopt;
}

void PlotRoleAniManager::StartRoleAni(const std::string& roleAniIDString) {
  currRoleAniString = roleAniIDString;
  const std::string rest = roleAniIDString.empty() ? "" : roleAniIDString.substr(1);
  const std::optional<int32_t> id = MathTool::ParseInt(rest);
  // With nothing after the letter, or with -1, there is no animation to wait for, so the step gets
  // its report at once.
  if (rest.empty() || id == -1) {
    FinishStep();
    return;
  }
  // The last matching row wins here, unlike in GetRoleAni.
  for (const RoleAniConfigData& row : roleAniConfig) {
    if (id && row.ID == *id) currRoleAniData = row;
  }
  isStepFinished = false;
  StartCoroutine(ProcessRoleMove());
  // If nothing can play, this sets isStepFinished and the watcher started above makes the report.
  DealRoleMove(0);
}

void PlotRoleAniManager::DealRoleMove(int32_t step) {
  (void)step;
  stepFinishCondition.clear();
  RoleManager* roles = RoleManager::Instance();
  if (!currRoleAniData || currRoleAniData->Brena.empty() || currRoleAniString.empty() ||
      currRoleAniString[0] != 'A' || roles == nullptr || roles->GetRole(RoleType::Brena) == nullptr) {
    // Nothing plays: the token's work is over.
    isStepFinished = true;
    return;
  }
  stepFinishCondition.push_back(false);
  roles->RolePlayAni(RoleType::Brena, currRoleAniData->Brena);
  // The step is handed over by value, so if another step has begun by the time she finishes,
  // FinishOneCondition ignores the old number.
  StartCoroutine(WaitHeroineAnimation(plotStep));
}

engine::Routine PlotRoleAniManager::WaitHeroineAnimation(int32_t step) {
  // Her animation ends as an animation entry of a role script does.
  while (true) {
    // Looked up anew each frame; if she or the manager is gone, that counts as the end, so the
    // step is not held forever.
    const RoleManager* roles = RoleManager::Instance();
    const Role* heroine = roles != nullptr ? roles->GetRole(RoleType::Brena) : nullptr;
    if (heroine == nullptr || !heroine->underAnimControl) break;
    co_await engine::NextFrame{};
  }
  FinishOneCondition(step);
}

}  // namespace game
