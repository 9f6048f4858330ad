// The transport half of the server-function layer and the error texts.
#include "online/core/NakamaRPCUtility.h"

#include <nlohmann/json.hpp>

#include "engine/Debug.h"
#include "nakama/Client.h"
#include "nakama/Session.h"

namespace game {
namespace {

void MaskOtp(nlohmann::ordered_json& value) {
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (it.key() == "otp") {
        it.value() = "***";
      } else {
        MaskOtp(it.value());
      }
    }
  } else if (value.is_array()) {
    for (auto& item : value) MaskOtp(item);
  }
}

}  // namespace

std::string NakamaRPCUtility::GetErrorMessage(int errorCode) {
  switch (errorCode) {
    case 1:
      return "Invalid request format or parameters";
    case 2:
      return "Server error (storage/wallet operation failed)";
    case 3:
      return "User ID not found (authentication issue)";
    case 4:
      return "No data or incomplete data";
    case 500:
      return "Internal server error";
    default:
      return "Unknown error (code: " + std::to_string(errorCode) + ")";
  }
}

std::string NakamaRPCUtility::MaskedForLog(const std::string& payload) {
  nlohmann::ordered_json tree = nlohmann::ordered_json::parse(payload, nullptr, false);
  if (tree.is_discarded()) return payload;
  MaskOtp(tree);
  return tree.dump();
}

void NakamaRPCUtility::LogCallError(const std::string& rpcId, const std::string& message) {
  engine::Debug::LogError("[NakamaRPC] Error calling " + rpcId + ": " + message);
}

void NakamaRPCUtility::LogNull(const std::string& rpcId, const std::string& payload) {
  engine::Debug::LogWarning("[NakamaRPC] " + rpcId + " deserialized to null from payload: " + payload);
}

Task<std::optional<std::string>> NakamaRPCUtility::SendAsync(std::shared_ptr<nakama::Client> client,
                                                             std::shared_ptr<nakama::Session> session,
                                                             std::string rpcId, std::string payload,
                                                             bool debugLogging) {
  if (debugLogging) engine::Debug::Log("[NakamaRPC] Calling " + rpcId + " with: " + MaskedForLog(payload));
  if (!client || !session) {
    LogCallError(rpcId, !client ? "no client" : "no session");
    co_return std::nullopt;
  }
  using Answer = nakama::Result<nakama::RpcResult>;
  // A named awaitable: GCC 12 mishandles braced temporaries holding capturing lambdas.
  OnMainThread<Answer> call([client, session, rpcId, payload](OnMainThread<Answer>::Done done) {
    client->Rpc(*session, rpcId, payload, [done = std::move(done)](const Answer& answer) { done(answer); });
  });
  Answer answer;
  try {
    answer = co_await call;
  } catch (const std::exception& e) {
    LogCallError(rpcId, e.what());
    co_return std::nullopt;
  }
  if (!answer.Ok()) {
    LogCallError(rpcId, answer.error.message);
    co_return std::nullopt;
  }
  if (debugLogging) engine::Debug::Log("[NakamaRPC] " + rpcId + " response: " + answer.value->payload);
  co_return answer.value->payload;
}

Task<NakamaRPCUtility::AppVersionsAnswer> NakamaRPCUtility::GetAppVersionsAsync(
    const std::shared_ptr<nakama::Client>& client, const std::shared_ptr<nakama::Session>& session,
    bool debugLogging) {
  const GetAppVersionsRequest request;
  return CallRPCAsync<GetAppVersionsRequest, GetAppVersionsResponse>(client, session, kGetAppVersionsRpc, &request,
                                                                     debugLogging);
}

Task<NakamaRPCUtility::LuckyDrawAnswer> NakamaRPCUtility::GetLastActiveLuckyDrawAsync(
    const std::shared_ptr<nakama::Client>& client, const std::shared_ptr<nakama::Session>& session,
    bool debugLogging) {
  const GetLastActiveLuckyDrawRequest request;
  return CallRPCAsync<GetLastActiveLuckyDrawRequest, GetLastActiveLuckyDrawResponse>(
      client, session, kGetLastActiveLuckyDrawRpc, &request, debugLogging);
}

}  // namespace game
