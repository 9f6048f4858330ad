// The legacy story step that moves several characters at once to the places a table row
// gives. It reports for whichever story step runs, once every moved character has arrived.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/math/Quaternion.h"
#include "engine/loop/Routine.h"
#include "engine/math/Vector3.h"
#include "core/types/RoleType.h"
#include "roles/RoleStates.h"
#include "story/RoleAniConfigData.h"

namespace game {

class PlotRoleMoveManager : public engine::Component {
 public:
  static constexpr std::string_view RoleMoveConfigPath = "Config/Plot/RoleMoveConfig";

  // The castle scene's manager; null elsewhere.
  static PlotRoleMoveManager* Instance() { return instance.get(); }

  void StartRoleMove(const std::string& roleMoveID, bool lockToRole);
  // The first letter of the lettered character's move in the last row with that key.
  std::string GetRoleMoveType(const std::string& roleMoveID, char roleType) const;
  std::optional<RoleMoveConfigData> GetRoleMove(const std::string& roleMoveID, bool lockToRole);
  void FinishStep();
  void StopStep();
  void FinishOneCondition();
  static MoveType GetMoveType(std::string_view moveString);
  static WalkType GetWalkType(std::string_view moveString);
  static engine::Vector3 GetTargetPosition(std::string_view moveString);
  static engine::Quaternion GetLookAtPosition(std::string_view moveString);

  std::vector<RoleMoveConfigData> roleMoveConfig;
  std::optional<RoleMoveConfigData> currRoleMoveData;
  std::vector<bool> stepFinishCondition;
  bool isStepFinished = false;
  bool isLockToRole = false;

 protected:
  void Awake() override;

 private:
  engine::Routine ProcessRoleMove();
  engine::Routine DealRoleMove();
  // One moved character's condition, once it stands at its target.
  engine::Routine WaitArrival(uint64_t serial, RoleType type);

  // Counts moves started, so a watcher of an earlier move reports nothing.
  uint64_t moveSerial_ = 0;

  static inline engine::Handle<PlotRoleMoveManager> instance;
};

}  // namespace game
