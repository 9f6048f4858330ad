// The server-function wrappers.
#include "online/core/NakamaRPCUtility.h"

#include "core/DebugUtils.h"
#include "online/core/AsyncTask.h"

namespace game {

namespace {

// A null answer: at once without a client or a session, and also with them, as the call layer
// comes with the game server client.
template <class Answer>
std::shared_future<Answer> NoAnswer(const char* rpc, const std::shared_ptr<nakama::Client>& client,
                                    const std::shared_ptr<nakama::Session>& session, bool debugLogging) {
  if (!client || !session) {
    if (debugLogging) {
      DebugUtils::Log(DebugType::NetWork, std::string("[NakamaRPCUtility] ") + rpc + ": no client or session");
    }
    return AsyncTask::FromResult<Answer>(nullptr);
  }
  DebugUtils::LogError(DebugType::NetWork,
                       std::string("[NakamaRPCUtility] ") + rpc + ": no server call layer in this build");
  return AsyncTask::FromResult<Answer>(nullptr);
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
