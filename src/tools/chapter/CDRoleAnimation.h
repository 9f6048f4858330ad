// The role section: each character's script of animations and moves, entries taken from where
// the character stands.
#pragma once

#include <string>
#include <vector>

#include "chapter/CDAction.h"
#include "core/app/SingletonComponent.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "core/types/RoleType.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "tools/chapter/ToolLineList.h"

namespace game {

class CDRoleAnimation : public engine::Component, public SingletonComponent<CDRoleAnimation> {
 public:
  static CDRoleAnimation* Instance() { return Current(); }
  static CDRoleAnimation* instance() { return Current(); }

  engine::Handle<engine::Text> charPosition;
  engine::Handle<engine::Text> charRotation;
  engine::Handle<engine::Dropdown> selectRole;
  engine::Handle<engine::Dropdown> selectAnim;
  int currentAnim = 0;
  RoleType currentRole = RoleType::Brena;
  ToolLineList _animTextList;

  // Degrees a held arrow key turns the character each frame.
  static constexpr float kTurnPerFrame = 1.0f;

  // The panel shows the action's section.
  void Load(CDAction& action);
  void Init();
  void OnRoleChange(int option);
  void OnAnimChange(int option);
  void BtnAddClicked();
  void BtnDelClicked();
  void SwitchRole(RoleType role);
  // Places the current character (in the scene when it is there; otherwise as where the next
  // entry is taken from).
  void PlaceRole(engine::Vector3 pos, engine::Quaternion rotation);
  // "W(x, y, z)(qx, qy, qz, qw)": two decimals for the place, five for the rotation.
  static std::string MoveEntry(char kind, engine::Vector3 pos, engine::Quaternion rotation);

 private:
  struct Pose {
    engine::Vector3 pos;
    engine::Quaternion rotation;
  };
  Pose CurrentPose() const;
  void ShowPose();
  std::vector<std::pair<RoleType, Pose>> placed_;

 protected:
  void Awake() override { ClaimInstance(); }
  void Start() override;
  void Update() override;
  void OnDestroy() override { ReleaseInstance(); }
};

}  // namespace game
