// The online manager; here its single instance, the connection state that the dialog openers
// check, the authentication events the boot object follows, the ban test and the check of the
// publisher account link.
#pragma once

#include <future>
#include <memory>
#include <string>
#include <string_view>

#include "core/GameEvent.h"
#include "engine/Component.h"
#include "engine/Handle.h"

namespace nakama {
class Client;
class Session;
}  // namespace nakama

namespace game {

class NakamaManager : public engine::Component {
 public:
  // The live manager; null when there is none.
  static NakamaManager* instance() { return instance_.get(); }

  // True while the device is signed in and connected to the game server.
  bool isOnline = false;
  bool IsOnline() const { return isOnline; }

  // The server client and the login session; empty until the game server layer signs in.
  std::shared_ptr<nakama::Client> client;
  std::shared_ptr<nakama::Session> session;

  // Raised on the main thread after every successful authentication.
  GameEvent<> OnAuthenticationSuccess;
  // Raised when authentication fails for a reason other than a ban, with the server's error
  // text, "NetWorkNotReachable" without network, or "failed".
  GameEvent<const std::string&> OnAuthenticationFailed;

  // False for an empty text; otherwise whether the lower-cased text names a ban.
  static bool IsBanError(std::string_view errorMessage);

  // True when the player's server account carries a custom id (the publisher's account is
  // linked); a failure is logged and answered false.
  virtual std::shared_future<bool> IsCustomIdLinkedAsync();

 protected:
  // Keeps itself across scene loads; a second copy destroys itself.
  void Awake() override;

 private:
  static inline engine::Handle<NakamaManager> instance_;
};

}  // namespace game
