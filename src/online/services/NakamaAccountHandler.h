// The account service: the player's server user name, public display name and profile. Until the game
// server layer is built an online request has nothing to call and ends as a logged failure.
#pragma once

#include <future>
#include <optional>
#include <string>

#include "core/app/SingletonComponent.h"
#include "core/record/ProfileData.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"

namespace game {

class NakamaAccountHandler : public engine::Component, public SingletonComponent<NakamaAccountHandler, InstancePolicy::FirstWins> {
 public:
  // The service; null when there is none.
  static NakamaAccountHandler* Instance() { return Current(); }

  // The player's server user name; may be empty.
  std::string cachedUsername;
  // The last known display name; may be empty.
  std::string cachedDisplayName;

  // The last frame id read from the account; may be empty.
  std::string cachedFrameId;

  // Online only: user name, display name, avatar id ("0" when none) and frame id; nothing
  // offline or after a logged failure.
  virtual std::shared_future<std::optional<ProfileData>> LoadProfileAsync();
  // The account's frame id, "0" when it has none; nothing offline or after a logged failure.
  virtual std::shared_future<std::optional<std::string>> GetFrameAsync();

  // Offline: nothing ("Not Online" logged). Online: the account's display name, also kept in
  // cachedDisplayName, an empty text when none is set, or nothing after a logged failure.
  virtual std::shared_future<std::optional<std::string>> GetDisplayNameAsync();
  // False for an empty name, offline, or when the server refuses (logged); on success the name
  // is kept in cachedDisplayName.
  virtual std::shared_future<bool> SetDisplayNameAsync(const std::string& name);

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
