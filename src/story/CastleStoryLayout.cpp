// Adding the story player, its managers and the characters to the castle scene.
#include "story/CastleStoryLayout.h"

#include "castle/scene/CameraControl.h"
#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "engine/objects/GameObject.h"
#include "progression/StageManage.h"
#include "progression/TaskManager.h"
#include "roles/BubbleManager.h"
#include "roles/IdleActionManager.h"
#include "roles/IdleBubbleManager.h"
#include "roles/IdleConfigManager.h"
#include "roles/IdleDialogManager.h"
#include "roles/IdleManager.h"
#include "roles/IdleMusicManager.h"
#include "roles/IdleRoleAniManager.h"
#include "roles/RoleManager.h"
#include "roles/RoleTemplates.h"
#include "story/DialogUIManager.h"
#include "story/PliotBubbleManager.h"
#include "story/PlotBlankScreenManager.h"
#include "story/PlotCameraManager.h"
#include "story/PlotDialogManager.h"
#include "story/PlotFinishStageManager.h"
#include "story/PlotItemAniManager.h"
#include "story/PlotManager.h"
#include "story/PlotMusicManager.h"
#include "story/PlotRenameManager.h"
#include "story/PlotRoleAniManager.h"
#include "story/PlotRoleMoveManager.h"
#include "story/PlotRoomUnlockManager.h"

namespace game {

void CastleStoryLayout::Build() {
  // The stage and task models are created as a pair on one object, and only when no StageManage
  // exists yet. A second StageManage beside the castle's own would split the progress state.
  if (StageManage::Instance() == nullptr) {
    engine::GameObject& stages = engine::GameObject::Create("StageManage");
    stages.AddComponent<StageManage>();
    stages.AddComponent<TaskManager>();
  }

  // The speech panel over the castle display's buttons, under its cinema bars' skip button.
  if (CastleSceneUIManager* display = CastleSceneUIManager::Instance()) {
    // The panel becomes a child of the castle display, so without a display no speech panel is
    // built here.
    DialogUIManager& panel = DialogUIManager::Build(display->transform());
    // Later siblings draw on top and get taps first. The new panel was added last, so the skip
    // button has to move behind it in the order to stay visible and tappable.
    if (display->skipButton) display->skipButton->transform().SetAsLastSibling();
    (void)panel;
  }
  PliotBubbleManager::RegisterPrefab();
  BubbleManager::RegisterPrefab();

  engine::GameObject& plot = engine::GameObject::Create("PlotManager");
  plot.AddComponent<PlotCameraManager>();
  plot.AddComponent<PlotDialogManager>();
  plot.AddComponent<PlotItemAniManager>();
  plot.AddComponent<PlotRoleAniManager>();
  plot.AddComponent<PlotRoleMoveManager>();
  plot.AddComponent<PlotMusicManager>();
  plot.AddComponent<PlotRenameManager>();
  plot.AddComponent<PlotRoomUnlockManager>();
  plot.AddComponent<PlotFinishStageManager>();
  plot.AddComponent<PlotBlankScreenManager>();
  // PlotManager goes on last, when the step managers are already on the same object.
  plot.AddComponent<PlotManager>();

  // The characters stand in the castle's world, under its land when there is one.
  RoleTemplates::Register();
  // A null world puts the characters at the scene root; this happens when there is no camera
  // control or it has no land pivot.
  engine::Transform* world = nullptr;
  if (CameraControl* camera = CameraControl::Instance(); camera != nullptr && camera->landPivot) {
    world = &camera->landPivot->transform();
  }
  engine::GameObject& rolesGo = engine::GameObject::Create("RoleManager", world);
  rolesGo.AddComponent<IdleConfigManager>();
  rolesGo.AddComponent<IdleActionManager>();
  rolesGo.AddComponent<IdleManager>();
  rolesGo.AddComponent<IdleRoleAniManager>();
  rolesGo.AddComponent<IdleDialogManager>();
  rolesGo.AddComponent<IdleBubbleManager>();
  rolesGo.AddComponent<IdleMusicManager>();
  // RoleManager follows the idle managers it shares the object with, and is then filled from the
  // templates registered above.
  RoleManager& roles = rolesGo.AddComponent<RoleManager>();
  RoleTemplates::Fill(roles);
  // The heroine gets the same parent as the RoleManager object, so both move with the land.
  RoleTemplates::BuildHeroine(world);
}

}  // namespace game
