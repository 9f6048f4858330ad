// Test fixture for the story player: the dialog framework as start-up leaves it, a fresh player
// record saving into a temp folder, the audio service, a bare castle display, and the story
// player with its step managers, on virtual time. The stage and task model are added on demand.
#pragma once

#include <string>
#include <vector>

#include "castle/scene/CameraControl.h"
#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "core/assets/AudioManager.h"
#include "core/app/SceneTransManager.h"
#include "core/app/UpdateManager.h"
#include "dialogs/BaseDialog.h"
#include "core/record/UserData.h"
#include "core/record/UserDataManager.h"
#include "engine/audio/AudioLog.h"
#include "engine/render/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Prefabs.h"
#include "chapter/CDAction.h"
#include "progression/StageManage.h"
#include "progression/StoryHooks.h"
#include "chapter/Task.h"
#include "progression/TaskManager.h"
#include "roles/RoleHooks.h"
#include "roles/RoleManager.h"
#include "story/PlotManager.h"
#include "support/DialogScene.h"
#include "support/ScopedDataDir.h"
#include "support/TextTables.h"

namespace testing_support {

class PlotScene : public DialogScene {
 protected:
  // Which step managers the story player finds; the others are left out so a step stays open.
  enum Managers : unsigned {
    Camera = 1u << 0,
    Dialog = 1u << 1,
    Item = 1u << 2,
    RoleAni = 1u << 3,
    Music = 1u << 4,
    Rename = 1u << 5,
    Room = 1u << 6,
    Stage = 1u << 7,
    Blank = 1u << 8,
    All = 0x1FFu,
  };

  PlotScene() {
    engine::AudioLog::Clear();
    game::StoryHooks::Reset();
    game::RoleHooks::Reset();
    game::UserDataManager::Reset();
    game::UserDataManager& records = game::UserDataManager::Instance();
    game::UserData start;
    start.tutorialProgress = 10;  // past the first-start story unless a test wants it
    start.scrollNum = 20;
    records.SetUserData(start);
    records.InitDesEncrypt({});
    engine::GameObject& boot = engine::GameObject::Create("InitGame");
    boot.AddComponent<game::UpdateManager>();
    audio = &engine::GameObject::Create("AudioManager").AddComponent<game::AudioManager>();
    game::SceneTransManager::RegisterPrefab();
    engine::Prefabs::Instantiate(game::SceneTransManager::kPrefabPath, &boot.transform());
    castle = &engine::GameObject::Create("CastleUI").AddComponent<game::CastleSceneUIManager>();
  }

  ~PlotScene() override {
    game::StoryHooks::Reset();
    game::RoleHooks::Reset();
    game::UserDataManager::Reset();
  }

  // The story player and the chosen managers on one object, then their first frame.
  game::PlotManager& StartPlot(unsigned managers = All);
  // The stage manager and task model of the record's stage, then their first frame.
  void StartTasks();
  // The role manager with its templates and the heroine, then their first frame.
  void StartRoles();
  // An orthographic castle camera of size 5 with its manager, and the camera facade over it.
  engine::Camera& AddCastleCamera(const std::string& name);

  // The dialog of that kind is open and shown.
  bool Up(game::DialogType type) const { return dialog(type).isOpenning && dialog(type).gameObject().activeSelf(); }

  static game::UserData& record() { return game::UserDataManager::Instance().userData(); }
  // Steps whole frames for `seconds` of game time.
  static void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrameTime + 0.5f)); }

  // Steps until the story has ended; the game time that took, or -1.
  float SecondsUntilPlotEnds(float limit = 60.0f);

  ScopedDataDir dataDir;
  ScopedTextTables tables{""};
  game::AudioManager* audio = nullptr;
  game::CastleSceneUIManager* castle = nullptr;
  game::PlotManager* plot = nullptr;
  game::StageManage* stages = nullptr;
  game::TaskManager* tasks = nullptr;
  game::RoleManager* roles = nullptr;
  game::CameraControl* cameraControl = nullptr;
};

// Action builders.
game::CDAction EmptyAction(float tm = -1.0f);
game::CDAction CameraAction(float tm = -1.0f);
game::CDAction ConversationAction(std::vector<std::string> lines = {"#Key|Name|Brena|Pic|Left"});
game::CDAction EffectAction(float tm = -1.0f);
game::CDAction BuildAction();
game::CDAction RoleAction(game::RoleType type, std::vector<std::string> script, float tm = -1.0f);
game::Task TaskOf(std::vector<game::CDAction> actions);

}  // namespace testing_support
