// The owner of the castle characters: the role table, the templates of the characters it can
// create, and the registry of the live ones. It decides after every story which characters are
// present and where they stand, and drives them all at once for stories and dialogs.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/SingletonComponent.h"
#include "core/hooks/RoleView.h"
#include "core/types/RoleType.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "roles/Role.h"
#include "roles/RoleConfigData.h"
#include "roles/RoleStates.h"

namespace game {

class RoleManager : public engine::Component, public RoleView, public SingletonComponent<RoleManager> {
 public:
  static constexpr std::string_view RoleConfigPath = "Config/Role/RoleConfig";
  // The scene object of the heroine, who registers herself.
  static constexpr std::string_view HeroineName = "Role_Brena";

  // A character the manager can create: its type and the template it is made from.
  struct RoleTemplate {
    RoleType roleType = RoleType::None;
    std::string path;
};

  // The castle scene's manager; null elsewhere.
  static RoleManager* Instance() { return Current(); }

  std::string roleJohn;
  std::string roleArthur;
  std::string roleCat;
  std::string roleDezu;
  std::vector<RoleTemplate> roles;
  // The live character of each type; at most one per type.
  std::map<RoleType, engine::Handle<Role>> roleDictionary;
  std::vector<RoleConfigData> roleConfig;

  // Which characters are present after the last finished task, and where they stand.
  void UpdateRoleDisplay();
  void RoleUnderPlotControl();
  void RoleReleasePlotControl();
  // Stops and hides every character; each saves its placement.
  void HideAllRoles() override;
  // Shows every character again, each starting its idle cycle over.
  void ShowAllRoles() override;
  engine::Transform* FindRole(int roleType) override;
  void StopIdle();
  void StopAni();
  void StopMove();
  void RoleMove(RoleType roleType, MoveType moveType, engine::Vector3 TargetPosition,
                engine::Quaternion lookAtPosition, WalkType walkType);
  void RolePlayAni(RoleType roleType, const std::string& AnimName);
  // The new character; null when it is there already, or is the heroine or None.
  Role* CreateRoleWithRoleType(RoleType roleType);
  // The role-table ids the story of that task of the current stage unlocks.
  std::vector<int32_t> GetUnlockRoleInfo(int32_t taskID) const;
  Role* GetRole(RoleType roleType) const;
  void GenerateAllRoles();
  static engine::Quaternion GetLookAtPosition(std::string_view moveString);
  void AddRole(RoleType roleType, Role* role);
  void DestoryAllRole();

  void GenerateAllUnlockRoles();
  void DestoryRole();
  void GenerateAndDisAppearRole();
  void DealRolePosition();
  bool JudgeRoleExist(RoleType roleType) const;

 protected:
  void Awake() override;
  void Start() override;

 private:
  Role* Instantiate(RoleType roleType, const std::string& path);
  const std::string* TemplateOf(RoleType roleType) const;
  // Live characters, in type order.
  std::vector<Role*> LiveRoles() const;
};

}  // namespace game
