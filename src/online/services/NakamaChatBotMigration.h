// Hands a companion account of the old account service ("AccountHandler_UserID" on the device)
// to the game server once, so its history moves to the player's current account; the old keys
// are deleted after the server took it. Runs when the component starts and after every
// sign-in; a failure lets the next sign-in try again.
#pragma once

#include "core/app/SingletonComponent.h"
#include "engine/objects/Component.h"
#include "online/core/ServerTask.h"

namespace game {

class NakamaChatBotMigration : public engine::Component,
                               public SingletonComponent<NakamaChatBotMigration, InstancePolicy::KeepFirst> {
 public:
  static constexpr const char* AccountHandlerUserIDKey = "AccountHandler_UserID";
  // Deleted with the user id, never read.
  static constexpr const char* AccountHandlerGameIDKey = "AccountHandler_GameID";
  static constexpr const char* kMigrateChatBotRpc = "migrate_chat_bot_rpc";

  // The component on "[NakamaChatBotMigration]", kept across scene loads; made when missing.
  static NakamaChatBotMigration* Instance();

  // Fire and forget; a second call while one runs, or after one succeeded, does nothing.
  void CheckAndMigrateAsync();
  // Deletes both old keys and saves the settings at once.
  static void ClearUserData();

  // A check has run in this run and did not fail.
  bool MigrationChecked() const { return _migrationChecked; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  ServerTask<void> MigrateTask();
  void OnNakamaAuthenticationSuccess();
  void HandleMigrationFailure(const std::string& error);

  bool _migrationChecked = false;
  int authToken_ = 0;
  ServerTask<void> running_;
};

}  // namespace game
