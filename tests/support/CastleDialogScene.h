// Test fixture for the castle's settings, language and rating dialogs: the dialog framework as
// start-up leaves it, the shipped text tables, a player record that saves into a temp folder,
// the audio service, the castle display with its cinema bars, two characters, the mail helper
// and the Myket store back-end.
#pragma once

#include <string>
#include <vector>

#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "core/assets/AudioManager.h"
#include "core/text/LanguageConfig.h"
#include "core/app/UpdateManager.h"
#include "core/record/UserData.h"
#include "core/record/UserDataManager.h"
#include "dialogs/BaseDialog.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "dialogs/Function.h"
#include "engine/system/Application.h"
#include "engine/audio/AudioLog.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "roles/Role.h"
#include "roles/RoleManager.h"
#include "store/MyketStore.h"
#include "store/Purchaser.h"
#include "support/DialogScene.h"
#include "support/ScopedDataDir.h"
#include "support/TextTables.h"

namespace testing_support {

class CastleDialogScene : public DialogScene {
 protected:
  static constexpr const char* kVersion = "1.2.3";

  CastleDialogScene() {
    engine::Application::Reset();
    engine::Application::SetVersion(kVersion);
    engine::AudioLog::Clear();
    game::UserDataManager::Reset();
    game::UserDataManager& records = game::UserDataManager::Instance();
    records.SetUserData(StartRecord());
    records.InitDesEncrypt({});
    savesToken = records.UserDataCached.Add([this] { ++saves; });

    engine::GameObject& boot = engine::GameObject::Create("InitGame");
    boot.AddComponent<game::UpdateManager>();
    audio = &engine::GameObject::Create("AudioManager").AddComponent<game::AudioManager>();

    castle = &engine::GameObject::Create("CastleUI").AddComponent<game::CastleSceneUIManager>();
    castle->topMask = &Bar("TopMask");
    castle->bottomMask = &Bar("BottomMask");
    castle->upStartPosition = &Marker("UpStart", 300);
    castle->upEndPosition = &Marker("UpEnd", 200);
    castle->downStartPosition = &Marker("DownStart", -300);
    castle->downEndPosition = &Marker("DownEnd", -200);

    roles = &engine::GameObject::Create("RoleManager").AddComponent<game::RoleManager>();
    for (auto type : {game::RoleType::Brena, game::RoleType::Cat}) {
      auto& role = engine::GameObject::Create("Role").AddComponent<game::Role>();
      role.roleType = type;
      // Stand-ins for the dialogs to hide and show: no moves, no placement saves of their own.
      role.SetEnabled(false);
      roles->roleDictionary[type] = &role;
    }
    function = &engine::GameObject::Create("Function").AddComponent<game::Function>();
    engine::GameObject& shop = engine::GameObject::Create("Purchaser");
    shop.AddComponent<game::Purchaser>().GetStore = &shop.AddComponent<game::MyketStore>();

    // The dialogs were built before the tables were loaded.
    game::LanguageConfig::OnLocalize.Invoke();
    Step();
    saves = 0;
  }

  ~CastleDialogScene() override {
    game::UserDataManager::Instance().UserDataCached.Remove(savesToken);
    game::UserDataManager::Reset();
    engine::Application::Reset();
    engine::Settings::Reset();
  }

  // Every setting on, the cat not unlocked yet.
  static game::UserData StartRecord() {
    game::UserData record;
    record.soundEnabled = true;
    record.musicEnabled = true;
    record.notificationEnabled = true;
    record.level = 41;
    record.UnlockRoleIDList = {1};
    return record;
  }

  static game::UserData& record() { return game::UserDataManager::Instance().userData(); }

  // The record as the save file holds it now.
  static game::UserData SavedRecord() {
    game::UserDataManager reader;
    reader.Load();
    return reader.userData();
  }

  bool RolesShown() const {
    for (const auto& [type, role] : roles->roleDictionary) {
      if (!role->gameObject().activeSelf()) return false;
    }
    return true;
  }
  bool RolesHidden() const {
    for (const auto& [type, role] : roles->roleDictionary) {
      if (role->gameObject().activeSelf()) return false;
    }
    return true;
  }
  int DialogCanvasOrder() const {
    return manager().gameObject().GetComponent<engine::Canvas>()->sortingOrder();
  }
  bool Up(game::DialogType type) const {
    return dialog(type).isOpenning && dialog(type).gameObject().activeSelf();
  }
  // Plays of a clip the player could hear.
  static int Heard(const std::string& clip) {
    int heard = 0;
    for (const engine::AudioEvent& event : engine::AudioLog::Events()) {
      const bool play = event.action == engine::AudioAction::Play || event.action == engine::AudioAction::PlayOneShot;
      if (play && event.clip == clip && event.volume > 0.0f) ++heard;
    }
    return heard;
  }

  ScopedDataDir dataDir;
  ScopedTextTables tables{""};
  game::AudioManager* audio = nullptr;
  game::CastleSceneUIManager* castle = nullptr;
  game::RoleManager* roles = nullptr;
  game::Function* function = nullptr;
  int saves = 0;

 private:
  static engine::Image& Bar(const char* name) {
    auto& go = engine::GameObject::Create<engine::RectTransform>(name);
    go.SetActive(false);
    return go.AddComponent<engine::Image>();
  }
  static engine::GameObject& Marker(const char* name, float y) {
    engine::GameObject& go = engine::GameObject::Create(name);
    go.transform().SetLocalPosition({0, y, 0});
    return go;
  }

  int savesToken = 0;
};

}  // namespace testing_support
