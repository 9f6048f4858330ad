// The companion account's hand-over.
#include "online/services/NakamaChatBotMigration.h"

#include <exception>
#include <string>

#include "engine/objects/GameObject.h"
#include "engine/system/Debug.h"
#include "engine/system/PlayerPrefs.h"
#include "online/core/NakamaManager.h"
#include "online/core/NakamaRPCUtility.h"

namespace game {

namespace {

// Moves an old companion account to the game server with one call, then erases the stored keys
// that named it. Start and the sign-in event both lead to CheckAndMigrateAsync, where
// _migrationChecked lets one attempt through. MigrateTask reads the stored id, sends it, and
// either clears the keys or ends in HandleMigrationFailure, which reopens the gate. When no id is
// stored the gate stays shut, so later sign-ins skip the check.
constexpr const char* kTag = "[NakamaChatBotMigration] ";

}  // namespace

NakamaChatBotMigration* NakamaChatBotMigration::Instance() { return &CurrentOrCreate("[NakamaChatBotMigration]"); }

void NakamaChatBotMigration::Awake() { ClaimInstance(); }

void NakamaChatBotMigration::Start() {
  // A duplicate that lost the claim in Awake must not subscribe, or one sign-in would start two
  // migrations.
  if (!IsInstance()) return;
  NakamaManager* manager = NakamaManager::instance();
  if (manager == nullptr) return;
  const engine::Handle<NakamaChatBotMigration> self(this);
  authToken_ = manager->OnAuthenticationSuccess.Add([self] {
    if (self) self->OnNakamaAuthenticationSuccess();
  });
  // A sign-in completed before the subscription above would go unnoticed without this direct call.
  if (manager->isOnline) CheckAndMigrateAsync();
}

void NakamaChatBotMigration::OnDestroy() {
  if (NakamaManager* manager = NakamaManager::instance(); manager != nullptr && authToken_ != 0) {
    manager->OnAuthenticationSuccess.Remove(authToken_);
  }
  authToken_ = 0;
  ReleaseInstance();
}

void NakamaChatBotMigration::OnNakamaAuthenticationSuccess() { CheckAndMigrateAsync(); }

void NakamaChatBotMigration::ClearUserData() {
  engine::PlayerPrefs::DeleteKey(AccountHandlerUserIDKey);
  engine::PlayerPrefs::DeleteKey(AccountHandlerGameIDKey);
  engine::PlayerPrefs::Save();
}

void NakamaChatBotMigration::HandleMigrationFailure(const std::string& error) {
  engine::Debug::LogError(kTag + error);
  _migrationChecked = false;
}

void NakamaChatBotMigration::CheckAndMigrateAsync() {
  if (_migrationChecked) return;
  // Set before the task is made, so that a failure inside it can reset the flag without being
  // overwritten here.
  _migrationChecked = true;
  running_ = MigrateTask();
}

ServerTask<void> NakamaChatBotMigration::MigrateTask() {
  if (!engine::PlayerPrefs::HasKey(AccountHandlerUserIDKey)) co_return;
  const int userId = engine::PlayerPrefs::GetInt(AccountHandlerUserIDKey, -1);
  // A negative id, such as a stored -1, names no account, so the keys go without a call; 0 is
  // still sent, as "0".
  if (userId < 0) {
    ClearUserData();
    co_return;
  }
  const NakamaManager* manager = NakamaManager::instance();
  if (manager == nullptr || !manager->isOnline) {
    HandleMigrationFailure("Cannot migrate - Nakama offline");
    co_return;
  }
  // The component may be gone when the answer comes.
  const engine::Handle<NakamaChatBotMigration> self(this);
  std::string failure;
  try {
    const std::shared_ptr<NakamaRPCUtility::MigrateChatBotResponse> answer =
        co_await NakamaRPCUtility::MigrateChatBotAsync(manager->client, manager->session, std::to_string(userId), false);
    if (answer == nullptr) {
      failure = "Migration failed: null response";
    } else if (answer->HasError()) {
      failure = "Migration error: " + NakamaRPCUtility::GetErrorMessage(answer->error->code);
    } else if (answer->success) {
      // Static, so it works even if the component was destroyed during the wait.
      ClearUserData();
    } else {
      failure = "Migration returned success=false: " + answer->message;
    }
  } catch (const std::exception& e) {
    failure = std::string("Exception during migration: ") + e.what();
  }
  // Every failure path above fills the text, so empty means the server took the account.
  if (failure.empty()) co_return;
  if (self) {
    self->HandleMigrationFailure(failure);
  } else {
    engine::Debug::LogError(kTag + failure);
  }
}

}  // namespace game
