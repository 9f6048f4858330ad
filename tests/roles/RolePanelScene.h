// Test fixture for the characters tab of the task dialog: the task screens of TaskScreensScene
// (stage 3 or 4 of tests/fixtures/tasks) with the role panels registered, the role table of
// that fixture (rows 1, 3, 4, 2, 5 in that order; row 3 unlocks by its stage "3,12"), the
// shipped head pictures, the role manager, and English texts.
#pragma once

#include <filesystem>
#include <string>

#include "castle/interface/TaskAndRoleDlg.h"
#include "core/text/LanguageConfig.h"
#include "core/text/TextLabel.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Resources.h"
#include "roles/RoleDetailPanelManager.h"
#include "roles/RoleDetailSonPanel.h"
#include "roles/RoleManager.h"
#include "roles/RolePanelManager.h"
#include "roles/RolePanelTemplates.h"
#include "roles/RoleSonPanel.h"
#include "support/ScopedTempDir.h"
#include "support/TaskScreensScene.h"

namespace testing_support {

class RolePanelScene : public TaskScreensScene {
 protected:
  RolePanelScene() {
    // The fixture's tables beside the shipped heads, so the pictures shown can be told apart.
    namespace fs = std::filesystem;
    const fs::path fixture = fs::path(GM_SOURCE_DIR) / "tests/fixtures/tasks";
    fs::copy(fixture, root.path(), fs::copy_options::recursive);
    const fs::path heads = fs::path(GM_SOURCE_DIR) / "resources/Sprites/Textures/RoleHead";
    fs::create_directories(root.path() / "Sprites/Textures/RoleHead");
    fs::copy(heads, root.path() / "Sprites/Textures/RoleHead", fs::copy_options::recursive);
    engine::Resources::SetRoot(root.path());
    game::LanguageConfig::SetCurrentLanguage(engine::SystemLanguage::English);
    game::RolePanelTemplates::Register();
    manager().DestroyDialog(game::DialogType::TaskAndRoleDlg);
    manager().CreateDialog(game::DialogType::TaskAndRoleDlg);
  }

  // The castle's task model and its role manager for the record as it stands, then one frame.
  void StartRoles() {
    roles = &engine::GameObject::Create("RoleManager").AddComponent<game::RoleManager>();
    StartCastle();
  }
  // The dialog open on its characters tab.
  void OpenRoles() {
    OpenTasks();
    dlg().RoleBtnClick();
    Step();
  }

  static game::TaskAndRoleDlg& dlg() { return *game::TaskAndRoleDlg::Instance(); }
  static game::RolePanelManager& list() { return *game::RolePanelManager::Instance(); }
  static game::RoleDetailPanelManager& detail() { return *game::RoleDetailPanelManager::Instance(); }
  static game::RoleDetailSonPanel& card() { return *detail().currRoleDetailSonPanel; }
  // The list entry of a row id; null when there is none.
  static game::RoleSonPanel* Entry(int32_t id) {
    for (const auto& entry : list().roleSonPanelList) {
      if (entry && entry->roleData.ID == id) return entry.get();
    }
    return nullptr;
  }
  // The file name of the picture an image shows; "" without one.
  static std::string Picture(const engine::Image& image) {
    const auto& sprite = image.sprite();
    return sprite && sprite->file ? sprite->file->filename().string() : "";
  }
  static std::string Shown(const engine::Handle<game::TextLabel>& label) { return label ? label->text() : "?"; }
  static std::string Text(const std::string& key) { return game::LanguageConfig::GetString(key); }

  ScopedTempDir root;
  game::RoleManager* roles = nullptr;
};

}  // namespace testing_support
