// The account service: the player's server user name and public display name. Until the game
// server layer is built an online request has nothing to call and ends as a logged failure.
#pragma once

#include <future>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace game {

class NakamaAccountHandler : public engine::Component {
 public:
  // The service; null when there is none.
  static NakamaAccountHandler* Instance() { return instance_.get(); }

  // The player's server user name; may be empty.
  std::string cachedUsername;
  // The last known display name; may be empty.
  std::string cachedDisplayName;

  // Offline: nothing ("Not Online" logged). Online: the account's display name, also kept in
  // cachedDisplayName, an empty text when none is set, or nothing after a logged failure.
  virtual std::shared_future<std::optional<std::string>> GetDisplayNameAsync();
  // False for an empty name, offline, or when the server refuses (logged); on success the name
  // is kept in cachedDisplayName.
  virtual std::shared_future<bool> SetDisplayNameAsync(const std::string& name);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline engine::Handle<NakamaAccountHandler> instance_;
};

}  // namespace game
