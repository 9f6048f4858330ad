// The story step that hands the castle characters their role scripts: every listed character
// gets its script (a missing one is created first and scripted a frame later), and the step is
// reported once every listed character has ended its script.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"
#include "chapter/CDRoleConfig.h"
#include "story/PlotStepManager.h"
#include "story/RoleAniConfigData.h"

namespace game {

class PlotRoleAniManager : public PlotStepManager {
 public:
  static constexpr std::string_view RoleAniConfigPath = "Config/Plot/RoleAniConfig";

  // The castle scene's manager; null elsewhere.
  static PlotRoleAniManager* Instance() { return instance.get(); }

  void StartRoleAction(const CDRoleConfig& currRoleConfig, int32_t currStep);
  // One character has ended its script.
  void FinishOneCondition(int32_t currStep);
  // The watcher's report; no guard of its own.
  void FinishStep() override;
  // Every character stops; their scripts report nothing.
  void StopStep() override;
  // Legacy plot token: the heroine's animation of a table row.
  void StartRoleAni(const std::string& roleAniIDString);
  std::optional<RoleAniConfigData> GetRoleAni(const std::string& roleAniIDString);
  void DealRoleMove(int32_t step);

  std::vector<RoleAniConfigData> roleAniConfig;
  std::optional<RoleAniConfigData> currRoleAniData;
  std::string currRoleAniString;
  std::vector<bool> stepFinishCondition;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine ProcessRoleMove();
  engine::Routine RoleProcessActioin(RoleType type, CDRoleAnim script);
  // The heroine's animation of a legacy token; its condition once the animation has ended.
  engine::Routine WaitHeroineAnimation(int32_t step);

  static inline engine::Handle<PlotRoleAniManager> instance;
};

}  // namespace game
