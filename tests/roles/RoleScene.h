// Test fixture for the castle characters: a fresh record saving into a temp folder, the task,
// role and idle tables of tests/fixtures/roles, the task model, the idle managers, the role
// manager with its templates, and the heroine, on virtual time.
#pragma once

#include <filesystem>

#include "core/hooks/ChapterEnd.h"
#include "core/hooks/RoleScripts.h"
#include "core/hooks/StoryRequests.h"
#include "core/record/UserData.h"
#include "core/record/UserDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Resources.h"
#include "progression/TaskManager.h"
#include "roles/IdleBubbleManager.h"
#include "roles/IdleConfigManager.h"
#include "roles/IdleDialogManager.h"
#include "roles/IdleManager.h"
#include "roles/IdleMusicManager.h"
#include "roles/IdleRoleAniManager.h"
#include "roles/Role.h"
#include "roles/RoleManager.h"
#include "roles/RoleTemplates.h"
#include "support/EngineFixture.h"
#include "support/ScopedDataDir.h"

namespace testing_support {

class RoleScene : public EngineFixture {
 protected:
  RoleScene() {
    game::StoryRequests::SetProvider({});
    game::ChapterEnd::SetProvider({});
    game::RoleScripts::SetProvider({});
    engine::Resources::SetRoot(std::filesystem::path(GM_SOURCE_DIR) / "tests/fixtures/roles");
    game::UserDataManager::Reset();
    game::UserData start;
    start.tutorialProgress = 10;
    start.roleSavePosition.assign(5, {});
    start.roleSaveRotation.assign(5, {});
    game::UserDataManager::Instance().SetUserData(start);
    game::UserDataManager::Instance().InitDesEncrypt({});
    game::RoleTemplates::Register();
  }
  ~RoleScene() override {
    game::RoleScripts::SetProvider({});
    game::UserDataManager::Reset();
    engine::Resources::SetRoot({});
  }

  static game::UserData& record() { return game::UserDataManager::Instance().userData(); }

  // The task model, the idle managers, the role manager and the heroine; their starts run in
  // the next frame.
  void StartCastle(int lastFinishTask) {
    record().LastFinishTaskID = lastFinishTask;
    record().LastFinishTaskStage = 1;
    engine::GameObject::Create("Tasks").AddComponent<game::TaskManager>();
    engine::GameObject& idleGo = engine::GameObject::Create("Idle");
    idleGo.AddComponent<game::IdleConfigManager>();
    idleGo.AddComponent<game::IdleManager>();
    idleGo.AddComponent<game::IdleRoleAniManager>();
    idleGo.AddComponent<game::IdleDialogManager>();
    idleGo.AddComponent<game::IdleBubbleManager>();
    idleGo.AddComponent<game::IdleMusicManager>();
    manager = &engine::GameObject::Create("RoleManager").AddComponent<game::RoleManager>();
    game::RoleTemplates::Fill(*manager);
    heroine = game::RoleTemplates::BuildHeroine(nullptr).GetComponent<game::Role>();
    Step();
  }

  game::Role* role(game::RoleType type) const { return manager->GetRole(type); }

  game::RoleManager* manager = nullptr;
  game::Role* heroine = nullptr;
  ScopedDataDir dataDir;
};

}  // namespace testing_support
