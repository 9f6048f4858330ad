// The story player's test scene and action builders.
#include "PlotScene.h"

#include "castle/scene/Camera3DManager.h"
#include "engine/loop/Time.h"
#include "roles/RoleTemplates.h"
#include "story/PlotBlankScreenManager.h"
#include "story/PlotCameraManager.h"
#include "story/PlotDialogManager.h"
#include "story/PlotFinishStageManager.h"
#include "story/PlotItemAniManager.h"
#include "story/PlotMusicManager.h"
#include "story/PlotRenameManager.h"
#include "story/PlotRoleAniManager.h"
#include "story/PlotRoomUnlockManager.h"

namespace testing_support {

// Builds the optional parts of the story scene and the action values that tests feed into it. Each
// Start method creates its objects, keeps pointers to them in the fixture and steps the scene, so
// a test gets components that have had their first frame. The step managers are added to the
// object ahead of PlotManager, so they are there when it starts. The free functions below need no
// scene: they fill one section of an action, and TaskOf bundles actions for StartNewPlot.
game::PlotManager& PlotScene::StartPlot(unsigned managers) {
  engine::GameObject& go = engine::GameObject::Create("PlotManager");
  // Each bit adds one manager, so a mask can leave some out: All & ~Rename is 0x1FF without 0x20,
  // which is 0x1DF, and adds everything but the rename manager.
  if (managers & Camera) go.AddComponent<game::PlotCameraManager>();
  if (managers & Dialog) go.AddComponent<game::PlotDialogManager>();
  if (managers & Item) go.AddComponent<game::PlotItemAniManager>();
  if (managers & RoleAni) go.AddComponent<game::PlotRoleAniManager>();
  if (managers & Music) go.AddComponent<game::PlotMusicManager>();
  if (managers & Rename) go.AddComponent<game::PlotRenameManager>();
  if (managers & Room) go.AddComponent<game::PlotRoomUnlockManager>();
  if (managers & Stage) go.AddComponent<game::PlotFinishStageManager>();
  if (managers & Blank) go.AddComponent<game::PlotBlankScreenManager>();
  plot = &go.AddComponent<game::PlotManager>();
  Step();
  return *plot;
}

// The stage is taken from the player record, so a test that wants another stage has to change the
// record before this call.
void PlotScene::StartTasks() {
  engine::GameObject& go = engine::GameObject::Create("StageManage");
  stages = &go.AddComponent<game::StageManage>();
  tasks = &go.AddComponent<game::TaskManager>();
  Step();
}

// Needs StartPlot and a started task. The limit is cut down to whole frames, and -1 marks a story
// still running after them, so callers check for a result above 0.
float PlotScene::SecondsUntilPlotEnds(float limit) {
  const float start = engine::Time::time();
  if (!StepUntil([&] { return plot->isPlotFinish; }, static_cast<int>(limit / kFrameTime))) return -1.0f;
  return engine::Time::time() - start;
}

void PlotScene::StartRoles() {
  // The templates are registered first and filled into the manager before its first frame; the
  // heroine is built last, once they are in place.
  game::RoleTemplates::Register();
  roles = &engine::GameObject::Create("RoleManager").AddComponent<game::RoleManager>();
  game::RoleTemplates::Fill(*roles);
  game::RoleTemplates::BuildHeroine(nullptr);
  Step();
}

engine::Camera& PlotScene::AddCastleCamera(const std::string& name) {
  auto& camObject = engine::GameObject::Create(name);
  auto& camera = camObject.AddComponent<engine::Camera>();
  camera.SetOrthographic(true);
  camera.SetOrthographicSize(5.0f);
  auto& manager = camObject.AddComponent<game::Camera3DManager>();
  // The facade sits on its own object and gets both pointers by hand. No frame is stepped here, so
  // they are set before the next Step runs.
  cameraControl = &engine::GameObject::Create("CameraControl").AddComponent<game::CameraControl>();
  cameraControl->camera3D = &manager;
  cameraControl->defaultCamera = &camera;
  return camera;
}

// No section is marked as set, which makes this the base for the builders below and for steps that
// should do nothing.
game::CDAction EmptyAction(float tm) {
  game::CDAction action;
  action.tm = tm;
  return action;
}

// The two times are separate: CameraAction(10.0f) gives the action 10 s while the camera section
// keeps its own 1 s.
game::CDAction CameraAction(float tm) {
  game::CDAction action = EmptyAction(tm);
  action.camConfig.isSet = true;
  action.camConfig.tm = 1.0f;
  action.camConfig.size = 5.0f;
  return action;
}

game::CDAction ConversationAction(std::vector<std::string> lines) {
  game::CDAction action;
  action.convConfig.isSet = true;
  action.convConfig.convList = std::move(lines);
  return action;
}

// Both the section and its effect switch must be set. The music switch stays off, so a test can
// turn it on to get a section with both.
game::CDAction EffectAction(float tm) {
  game::CDAction action = EmptyAction(tm);
  action.audioConfig.isSet = true;
  action.audioConfig.isEffectSet = true;
  action.audioConfig.effectName = game::EffectClip::sound_knock;
  return action;
}

game::CDAction BuildAction() {
  game::CDAction action;
  action.buildConfig.isSet = true;
  action.buildConfig.roomID = 0;
  action.buildConfig.itemID = 1;
  return action;
}

// Makes exactly one entry; a step with more characters appends to roleConfig.roles afterwards.
game::CDAction RoleAction(game::RoleType type, std::vector<std::string> script, float tm) {
  game::CDAction action = EmptyAction(tm);
  action.roleConfig.isSet = true;
  game::CDRoleAnim anim;
  anim.anim = std::move(script);
  action.roleConfig.roles.emplace_back(type, std::move(anim));
  return action;
}

// The vector order is the order in which the steps play.
game::Task TaskOf(std::vector<game::CDAction> actions) {
  game::Task task;
  task.actions = std::move(actions);
  return task;
}

}  // namespace testing_support
