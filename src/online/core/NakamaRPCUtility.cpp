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

// A null answer: at once without a client or a session, and also with them, as the call layer
// comes with the game server client.
template <class Answer>
std::shared_future<Answer> NoAnswer(const char* rpc, const std::shared_ptr<nakama::Client>& client,
                                    const std::shared_ptr<nakama::Session>& session, bool debugLogging) {
  if (!client || !session) {
    if (debugLogging) {
      DebugUtils::Log(DebugType::NetWork, std::string("[NakamaRPCUtility] ") + rpc + ": no client or session");
    }
    return Ready<Answer>(nullptr);
  }
  DebugUtils::LogError(DebugType::NetWork,
                       std::string("[NakamaRPCUtility] ") + rpc + ": no server call layer in this build");
  return Ready<Answer>(nullptr);
}

}  // namespace

std::shared_future<NakamaRPCUtility::AppVersionsAnswer> NakamaRPCUtility::GetAppVersionsAsync(
    const std::shared_ptr<nakama::Client>& client, const std::shared_ptr<nakama::Session>& session,
    bool debugLogging) {
  return NoAnswer<AppVersionsAnswer>(kGetAppVersionsRpc, client, session, debugLogging);
}

std::shared_future<NakamaRPCUtility::LuckyDrawAnswer> NakamaRPCUtility::GetLastActiveLuckyDrawAsync(
    const std::shared_ptr<nakama::Client>& client, const std::shared_ptr<nakama::Session>& session,
    bool debugLogging) {
  return NoAnswer<LuckyDrawAnswer>(kGetLastActiveLuckyDrawRpc, client, session, debugLogging);
}

}  // namespace game
