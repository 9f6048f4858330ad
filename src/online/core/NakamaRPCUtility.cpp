// The server-function wrappers.
#include "online/core/NakamaRPCUtility.h"

#include "core/DebugUtils.h"

namespace game {

namespace {

template <class T>
std::shared_future<T> Ready(T value) {
  std::promise<T> promise;
  promise.set_value(std::move(value));
  return promise.get_future().share();
}

}  // namespace

std::shared_future<NakamaRPCUtility::AppVersionsAnswer> NakamaRPCUtility::GetAppVersionsAsync(
    const std::shared_ptr<nakama::Client>& client, const std::shared_ptr<nakama::Session>& session,
    bool debugLogging) {
  if (!client || !session) {
    if (debugLogging) {
      DebugUtils::Log(DebugType::NetWork, std::string("[NakamaRPCUtility] ") + kGetAppVersionsRpc +
                                              ": no client or session");
    }
    return Ready<AppVersionsAnswer>(nullptr);
  }
  // The call layer comes with the game server client; until then there is no answer.
  DebugUtils::LogError(DebugType::NetWork,
                       std::string("[NakamaRPCUtility] ") + kGetAppVersionsRpc + ": no server call layer in this build");
  return Ready<AppVersionsAnswer>(nullptr);
}

}  // namespace game
