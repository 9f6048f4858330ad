// The player's own account on the game server: the user name, the display name, the avatar id
// (kept in the avatar-URL field) and the frame id (kept in the metadata at cosmetics.frameId),
// each with a cached copy for offline readers, and the three changes. The account is fetched
// after every sign-in and after every change, so a getter after a change reads the new state.
#pragma once

#include <future>
#include <optional>
#include <string>
#include <string_view>

#include "core/app/SingletonComponent.h"
#include "core/events/GameEvent.h"
#include "core/record/ProfileData.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "nakama/ApiTypes.h"
#include "online/core/ServerTask.h"

namespace nakama {
class Client;
class Session;
}  // namespace nakama

namespace game {

class NakamaAccountHandler : public engine::Component, public SingletonComponent<NakamaAccountHandler, InstancePolicy::FirstWins> {
 public:
  // Where the last fetched user name is kept across runs.
  static constexpr const char* CachedUsernameKey = "nakama_cached_username";
  // What LoadProfileAsync gives for an account without a display name.
  static constexpr const char* NoNameText = "بی نام";

  // The service, made on its own persistent object at first use.
  static NakamaAccountHandler* Instance() { return &CurrentOrCreate("[NakamaAccountHandler]"); }
  // The service when one exists, without making it.
  static NakamaAccountHandler* Existing() { return Current(); }

  // The cached values; empty when none is known. The user name survives restarts.
  std::string cachedUsername;
  std::string cachedDisplayName;
  std::string cachedAvatarId;
  std::string cachedFrameId;

  std::optional<std::string> GetCachedUsername() const { return OrNone(cachedUsername); }
  std::optional<std::string> GetCachedDisplayName() const { return OrNone(cachedDisplayName); }
  std::optional<std::string> GetCachedAvatarId() const { return OrNone(cachedAvatarId); }
  std::optional<std::string> GetCachedFrameId() const { return OrNone(cachedFrameId); }

  // Raised on the main thread with the new value after a change the server accepted.
  GameEvent<const std::string&> OnDisplayNameChanged;
  GameEvent<const std::string&> OnAvatarChanged;
  GameEvent<const std::string&> OnFrameChanged;

  // The account's user name; nothing offline or when it is empty. A failed fetch fails the task.
  virtual std::shared_future<std::optional<std::string>> GetUserName();
  // The display name (empty when none is set), the avatar id and the frame id ("0" when none);
  // nothing offline. Each is cached; a failed fetch fails the task.
  virtual std::shared_future<std::optional<std::string>> GetDisplayNameAsync();
  virtual std::shared_future<std::optional<std::string>> GetAvatarAsync();
  virtual std::shared_future<std::optional<std::string>> GetFrameAsync();
  // User name, display name ("بی نام" when none), avatar id and frame id of one account; nothing
  // offline, without an account, or after a logged failure.
  virtual std::shared_future<std::optional<ProfileData>> LoadProfileAsync();

  // True when the server took the change; false (logged) for an empty value, offline, or a
  // refusal. The account is fetched again before the change's event is posted.
  virtual std::shared_future<bool> SetDisplayNameAsync(const std::string& displayName);
  virtual std::shared_future<bool> SetAvatarAsync(const std::string& avatarId);
  virtual std::shared_future<bool> SetFrameIdAsync(const std::string& frameId);

  // The frame id in any user's metadata JSON (cosmetics.frameId); "0" when absent, empty or
  // unreadable (the last with a warning).
  static std::string ParseFrameIdFromMetadata(std::string_view metadataJson);

  // The last account the server gave; none before the first fetch.
  const std::optional<nakama::Account>& Account() const { return _account; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  enum class Field { DisplayName, Avatar, Frame };
  struct Connection {
    std::shared_ptr<nakama::Client> client;
    std::shared_ptr<nakama::Session> session;
  };

  static std::optional<std::string> OrNone(const std::string& value) {
    return value.empty() ? std::nullopt : std::optional<std::string>(value);
  }
  static std::optional<Connection> Online();
  static ServerTask<void> RefreshAfterSignIn(engine::Handle<NakamaAccountHandler> self, Connection with);
  static ServerTask<void> FetchAccountAsync(engine::Handle<NakamaAccountHandler> self, Connection with);
  // False offline ("Not Online" logged); fetches the account when none was fetched yet (a failed
  // fetch fails the task).
  static ServerTask<bool> EnsureAccountAsync(engine::Handle<NakamaAccountHandler> self);
  static ServerTask<std::optional<std::string>> GetFieldAsync(engine::Handle<NakamaAccountHandler> self, Field field);
  static ServerTask<std::optional<std::string>> GetUserNameAsync(engine::Handle<NakamaAccountHandler> self);
  static ServerTask<std::optional<ProfileData>> LoadProfileTask(engine::Handle<NakamaAccountHandler> self);
  static ServerTask<bool> UpdateAccountAsync(engine::Handle<NakamaAccountHandler> self, Field field, std::string value);
  static ServerTask<bool> SetFrameTask(engine::Handle<NakamaAccountHandler> self, std::string frameId);
  void StoreAccount(nakama::Account account);
  std::string& CacheOf(Field field);
  void PostChange(Field field, const std::string& value);
  void Verbose(const std::string& line) const;
  void OnAuthenticated();

  std::optional<nakama::Account> _account;
  bool _debugLogging = false;
  int authToken_ = 0;
};

}  // namespace game
