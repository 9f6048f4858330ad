// The transport half of the server-function layer and the error texts.
#include "online/core/NakamaRPCUtility.h"

#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/system/Debug.h"
#include "nakama/Client.h"
#include "nakama/Session.h"

namespace game {
namespace {

// One-time codes and store purchase tokens never reach the log: the tokens also come back in a
// push held for pending purchases, as a list and inside its message.
constexpr std::string_view kPendingPrefix = "pending_purchases:";

// Matching is by exact, case-sensitive member name, wherever the member sits in the tree. The four
// names are the wire names found in VerifyPhoneNumberRequest, ValidatePurchaseRequest,
// AcknowledgePurchasesRequest and UpdateUserDataResponse. A new record field that must stay out of
// the log needs its wire name, the string given to JsonField, added here; the C++ member name
// plays no part.
bool IsSecretMember(const std::string& name) {
  return name == "otp" || name == "transactionId" || name == "transaction_ids" || name == "pending_purchases";
}

// Walks the tree depth first and overwrites values in place, so it must be given a tree parsed for
// the log and not data that is still to be used. For example
// {"success":true,"pending_purchases":["a","b"]} becomes
// {"success":true,"pending_purchases":"***"}. Numbers, bools, nulls and strings without the
// pending prefix stay as they are unless their member name is secret.
void MaskSecrets(nlohmann::ordered_json& value) {
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) {
      // The name is tested before descending, so a secret member is replaced as a whole, whether
      // it holds a string, a list or an object, and nothing below it is visited. Only the value
      // changes and not the set of keys, which keeps the iterator valid.
      if (IsSecretMember(it.key())) {
        it.value() = "***";
      } else {
        MaskSecrets(it.value());
      }
    }
  } else if (value.is_array()) {
    // Items of a list have no name of their own, so each is judged by its content: objects by
    // their members, strings by the pending prefix. The loop variable has to be a reference for
    // the change to reach the tree.
    for (auto& item : value) MaskSecrets(item);
  } else if (value.is_string() && value.get_ref<const std::string&>().starts_with(kPendingPrefix)) {
    // Reached by text whose member name is not secret, such as the message of
    // UpdateUserDataResponse: "pending_purchases:a,b" turns into "pending_purchases:***". The
    // prefix is kept, so the log still shows which kind of message it was.
    value = std::string(kPendingPrefix) + "***";
  }
}

}  // namespace

// Codes without a case, 0 and -1 among them, fall to the default and keep their number in the
// text: -1 gives "Unknown error (code: -1)". Only the code is looked at, so a message the server
// sent along in RPCError is not part of the result.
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

// Works on a parsed copy, so the payload that is sent or read stays untouched. The copy is written
// back in compact form, so a log line can differ from the wire in its whitespace as well as in the
// masked values.
std::string NakamaRPCUtility::MaskedForLog(const std::string& payload) {
  // ordered_json keeps members in the order they were written, where the plain json type would
  // sort them by key. The last argument turns exceptions off: text that cannot be parsed gives a
  // discarded value instead of throwing into the call being logged.
  nlohmann::ordered_json tree = nlohmann::ordered_json::parse(payload, nullptr, false);
  if (tree.is_discarded()) return payload;
  MaskSecrets(tree);
  return tree.dump();
}

// The failure paths of a call meet here: CallRPCAsync uses it when the request cannot be written,
// SendAsync when the client or session is missing or the transfer fails, and Call when the answer
// cannot be read.
void NakamaRPCUtility::LogCallError(const std::string& rpcId, const std::string& message) {
  engine::Debug::LogError("[NakamaRPC] Error calling " + rpcId + ": " + message);
}

// A warning and not an error, since the answer arrived and was read without an exception but gave
// no record. Call reaches it only with debug logging on; otherwise the caller just gets null.
void NakamaRPCUtility::LogNull(const std::string& rpcId, const std::string& payload) {
  engine::Debug::LogWarning("[NakamaRPC] " + rpcId + " deserialized to null from payload: " + MaskedForLog(payload));
}

// The parameters are taken by value because this is a coroutine: they live in its frame and
// outlast the caller's arguments while it waits. The order is debug line, check of client and
// session, transfer, check of the result. A missing object or a failed transfer is logged once and
// ends with nullopt.
ServerTask<std::optional<std::string>> NakamaRPCUtility::SendAsync(std::shared_ptr<nakama::Client> client,
                                                             std::shared_ptr<nakama::Session> session,
                                                             std::string rpcId, std::string payload,
                                                             bool debugLogging) {
  // The message is built inside the condition, so the cost of parsing and masking is paid only
  // with debug logging on. The line comes before the check below, so a call without a client still
  // shows what it was given to send.
  if (debugLogging) engine::Debug::Log("[NakamaRPC] Calling " + rpcId + " with: " + MaskedForLog(payload));
  // The transfer below dereferences both, so neither may be null. The client is tested first: with
  // both missing the line says "no client", and "no session" means that a client was there.
  if (!client || !session) {
    LogCallError(rpcId, !client ? "no client" : "no session");
    co_return std::nullopt;
  }
  using Answer = nakama::Result<nakama::RpcResult>;
  // A named awaitable: GCC 12 mishandles braced temporaries holding capturing lambdas.
  OnMainThread<Answer> call([client, session, rpcId, payload](OnMainThread<Answer>::Done done) {
    // The enclosing lambda holds its own copies of both shared pointers, so it does not depend on
    // the manager still holding this client and session when the call starts. The callback only
    // passes the result to done, and the coroutine picks it up at the co_await.
    client->Rpc(*session, rpcId, payload, [done = std::move(done)](const Answer& answer) { done(answer); });
  });
  // Declared outside the try block because it is read after it. The catch branch leaves the
  // coroutine, so the code below sees only a value that the wait assigned.
  Answer answer;
  try {
    // The awaitable is a named local, so it lives in the coroutine frame for the whole wait. An
    // exception from the wait ends in the same logged nullopt as an error result.
    answer = co_await call;
  } catch (const std::exception& e) {
    LogCallError(rpcId, e.what());
    co_return std::nullopt;
  }
  // A result can also arrive normally and carry an error, a second way to fail beside the
  // exception above. The value is read only after this check has passed.
  if (!answer.Ok()) {
    LogCallError(rpcId, answer.error.message);
    co_return std::nullopt;
  }
  if (debugLogging) engine::Debug::Log("[NakamaRPC] " + rpcId + " response: " + MaskedForLog(answer.value->payload));
  // The payload goes back as plain text. Turning it into a record is left to Call, the template
  // that knows the response type.
  co_return answer.value->payload;
}

namespace {

using U = NakamaRPCUtility;

// Serves the functions that take no arguments. The wrapper names only the response type, as the
// request type is fixed to EmptyRequest.
template <class TResponse>
U::Answer<TResponse> CallEmpty(const U::Client& client, const U::Session& session, const char* rpcId, bool debugLogging) {
  // A local is enough although the call goes on after this function returns: CallRPCAsync is not a
  // coroutine and turns the request into text before it hands back the task.
  const U::EmptyRequest request;
  return U::CallRPCAsync<U::EmptyRequest, TResponse>(client, session, rpcId, &request, debugLogging);
}

// The request is passed on by address and not kept, so the wrappers below may build it as a local.
// If CallRPCAsync became a coroutine, it could read the request after that local is gone.
template <class TRequest, class TResponse>
U::Answer<TResponse> CallWith(const U::Client& client, const U::Session& session, const char* rpcId,
                              const TRequest& request, bool debugLogging) {
  return U::CallRPCAsync<TRequest, TResponse>(client, session, rpcId, &request, debugLogging);
}

}  // namespace

// The function name comes from a header constant here and in the lucky draw wrapper; the other
// wrappers spell it in place. Either way the string is what the server is asked for, so renaming a
// C++ method does not change the call.
U::Answer<U::GetAppVersionsResponse> U::GetAppVersionsAsync(const Client& client, const Session& session,
                                                            bool debugLogging) {
  return CallEmpty<GetAppVersionsResponse>(client, session, kGetAppVersionsRpc, debugLogging);
}

U::Answer<U::GetLastActiveLuckyDrawResponse> U::GetLastActiveLuckyDrawAsync(const Client& client,
                                                                            const Session& session, bool debugLogging) {
  return CallEmpty<GetLastActiveLuckyDrawResponse>(client, session, kGetLastActiveLuckyDrawRpc, debugLogging);
}

U::Answer<U::CheckUserDataStatusResponse> U::CheckUserDataStatusAsync(const Client& client, const Session& session,
                                                                      bool debugLogging) {
  return CallEmpty<CheckUserDataStatusResponse>(client, session, "check_user_data_status_rpc", debugLogging);
}

U::Answer<U::FetchUserDataResponse> U::FetchUserDataAsync(const Client& client, const Session& session,
                                                          bool debugLogging) {
  return CallEmpty<FetchUserDataResponse>(client, session, "fetch_user_data_rpc", debugLogging);
}

U::Answer<U::UpdateUserDataResponse> U::UpdateUserDataAsync(const Client& client, const Session& session,
                                                            const UserDTO& data, const std::string& reason,
                                                            int64_t lastSyncTime, bool debugLogging) {
  // Filled by position, so the values must follow the order in which the record declares its
  // fields. The save is copied into the request, and later changes to the caller's object do not
  // reach this call.
  const UpdateUserDataRequest request{data, reason, lastSyncTime};
  return CallWith<UpdateUserDataRequest, UpdateUserDataResponse>(client, session, "update_user_data_rpc", request,
                                                                 debugLogging);
}

U::Answer<U::UpdateUserDataDeltaResponse> U::UpdateUserDataDeltaAsync(const Client& client, const Session& session,
                                                                      const UserDeltaDTO& delta,
                                                                      const std::string& reason, bool debugLogging) {
  // The delta goes out under its own member name and without the sync time that the full update
  // carries.
  const UpdateUserDataDeltaRequest request{delta, reason};
  return CallWith<UpdateUserDataDeltaRequest, UpdateUserDataDeltaResponse>(client, session, "update_user_data_delta_rpc",
                                                                           request, debugLogging);
}

U::Answer<U::AcknowledgePurchasesResponse> U::AcknowledgePurchasesAsync(
    const Client& client, const Session& session, const std::optional<std::vector<std::string>>& transactionIds,
    bool debugLogging) {
  // value_or turns an absent list into an empty one, so the record needs no optional and holds a
  // list in both cases. The ids are passed on as given; duplicates are not removed.
  const AcknowledgePurchasesRequest request{transactionIds.value_or(std::vector<std::string>{})};
  return CallWith<AcknowledgePurchasesRequest, AcknowledgePurchasesResponse>(client, session, "acknowledge_purchases_rpc",
                                                                             request, debugLogging);
}

U::Answer<U::ValidatePurchaseResponse> U::ValidatePurchaseAsync(const Client& client, const Session& session,
                                                                const std::string& productId,
                                                                const std::string& purchaseToken, int32_t storeType,
                                                                bool debugLogging) {
  // The order differs from the parameter list: the token fills transactionId, the first field, and
  // the product id the second. Both are strings, so swapping them would compile and send each
  // under the other's name.
  const ValidatePurchaseRequest request{purchaseToken, productId, storeType};
  return CallWith<ValidatePurchaseRequest, ValidatePurchaseResponse>(client, session, "validate_purchase_rpc", request,
                                                                     debugLogging);
}

U::Answer<U::GetGameDataVersionResponse> U::GetGameDataVersionAsync(const Client& client, const Session& session,
                                                                    bool debugLogging) {
  return CallEmpty<GetGameDataVersionResponse>(client, session, "get_game_data_version_rpc", debugLogging);
}

U::Answer<U::GetGameDataResponse> U::GetGameDataAsync(const Client& client, const Session& session, bool debugLogging) {
  return CallEmpty<GetGameDataResponse>(client, session, "get_game_data_rpc", debugLogging);
}

// Shares its response type with GetGameDataVersionAsync, since both names are aliases of
// GetVersionResponse. Only the function name tells the two calls apart, so the compiler would not
// notice if they were exchanged.
U::Answer<U::GetProductInventoryVersionResponse> U::GetProductInventoryVersionAsync(const Client& client,
                                                                                    const Session& session,
                                                                                    bool debugLogging) {
  return CallEmpty<GetProductInventoryVersionResponse>(client, session, "get_product_inventory_version_rpc",
                                                       debugLogging);
}

U::Answer<U::GetProductInventoryResponse> U::GetProductInventoryAsync(const Client& client, const Session& session,
                                                                      bool debugLogging) {
  return CallEmpty<GetProductInventoryResponse>(client, session, "get_product_inventory_rpc", debugLogging);
}

// The caller's record is written as it stands; no field is filled in or checked here.
U::Answer<U::CreateTournamentResponse> U::CreateTournamentAsync(const Client& client, const Session& session,
                                                                const CreateTournamentRequest& request,
                                                                bool debugLogging) {
  return CallWith<CreateTournamentRequest, CreateTournamentResponse>(client, session, "create_tournament_rpc", request,
                                                                     debugLogging);
}

U::Answer<U::GetLastTournamentResponse> U::GetLastTournamentAsync(const Client& client, const Session& session,
                                                                  bool debugLogging) {
  return CallEmpty<GetLastTournamentResponse>(client, session, "get_last_tournament_rpc", debugLogging);
}

U::Answer<U::ListActiveTournamentsResponse> U::ListActiveTournamentsAsync(const Client& client, const Session& session,
                                                                          int32_t categoryStart, int32_t categoryEnd,
                                                                          int32_t limit,
                                                                          const std::optional<std::string>& cursor,
                                                                          bool debugLogging) {
  // An absent cursor becomes the empty text. The three numbers before it are all int32_t and
  // placed by position, so a new field order in the record would silently send, say, the limit as
  // the category end.
  const ListActiveTournamentsRequest request{categoryStart, categoryEnd, limit, cursor.value_or(std::string())};
  return CallWith<ListActiveTournamentsRequest, ListActiveTournamentsResponse>(
      client, session, "list_active_tournaments_rpc", request, debugLogging);
}

U::Answer<U::SelectTournamentLevelResponse> U::SelectTournamentLevelAsync(const Client& client, const Session& session,
                                                                          const SelectTournamentLevelRequest& request,
                                                                          bool debugLogging) {
  return CallWith<SelectTournamentLevelRequest, SelectTournamentLevelResponse>(
      client, session, "select_tournament_level_rpc", request, debugLogging);
}

// Resolve, prepare, complete and refill share TournamentGameStateResponse, so a caller can handle
// the four answers with the same code.
U::Answer<U::TournamentGameStateResponse> U::ResolveTournamentInProgressAsync(
    const Client& client, const Session& session, const InitTournamentGameStateRequest& request, bool debugLogging) {
  return CallWith<InitTournamentGameStateRequest, TournamentGameStateResponse>(
      client, session, "resolve_tournament_inprogress_rpc", request, debugLogging);
}

U::Answer<U::TournamentGameStateResponse> U::PrepareTournamentPlayAsync(const Client& client, const Session& session,
                                                                        const PrepareTournamentPlayRequest& request,
                                                                        bool debugLogging) {
  return CallWith<PrepareTournamentPlayRequest, TournamentGameStateResponse>(
      client, session, "prepare_tournament_play_rpc", request, debugLogging);
}

U::Answer<U::TournamentGameStateResponse> U::CompleteTournamentPlayAsync(const Client& client, const Session& session,
                                                                         const CompleteTournamentPlayRequest& request,
                                                                         bool debugLogging) {
  return CallWith<CompleteTournamentPlayRequest, TournamentGameStateResponse>(
      client, session, "complete_tournament_play_rpc", request, debugLogging);
}

// The request type is an alias of TournamentIdRequest, so the tournament id is all that is sent;
// any cost comes back in the answer's deducted_cost.
U::Answer<U::TournamentGameStateResponse> U::RefillTournamentChancesAsync(const Client& client, const Session& session,
                                                                          const RefillTournamentChancesRequest& request,
                                                                          bool debugLogging) {
  return CallWith<RefillTournamentChancesRequest, TournamentGameStateResponse>(
      client, session, "refill_tournament_chances_rpc", request, debugLogging);
}

U::Answer<U::GetMyTournamentAchievementsResponse> U::GetMyTournamentAchievementsAsync(const Client& client,
                                                                                      const Session& session,
                                                                                      bool debugLogging) {
  return CallEmpty<GetMyTournamentAchievementsResponse>(client, session, "get_my_tournament_achievements_rpc",
                                                        debugLogging);
}

U::Answer<U::MarkTournamentAchievementSeenResponse> U::MarkTournamentAchievementSeenAsync(
    const Client& client, const Session& session, const std::optional<std::string>& tournamentId, bool debugLogging) {
  const MarkTournamentAchievementSeenRequest request{tournamentId.value_or(std::string())};
  return CallWith<MarkTournamentAchievementSeenRequest, MarkTournamentAchievementSeenResponse>(
      client, session, "mark_tournament_achievement_seen_rpc", request, debugLogging);
}

U::Answer<U::RefreshChatStatusResponse> U::RefreshChatStatusAsync(const Client& client, const Session& session,
                                                                  bool debugLogging) {
  return CallEmpty<RefreshChatStatusResponse>(client, session, "refresh_chat_status_rpc", debugLogging);
}

U::Answer<U::SendChatbotMessageResponse> U::SendChatbotMessageAsync(const Client& client, const Session& session,
                                                                    const std::string& message, bool debugLogging) {
  const SendChatbotMessageRequest request{message};
  return CallWith<SendChatbotMessageRequest, SendChatbotMessageResponse>(client, session, "send_chatbot_message_rpc",
                                                                         request, debugLogging);
}

U::Answer<U::MigrateChatBotResponse> U::MigrateChatBotAsync(const Client& client, const Session& session,
                                                            const std::string& userId, bool debugLogging) {
  const MigrateChatBotRequest request{userId};
  return CallWith<MigrateChatBotRequest, MigrateChatBotResponse>(client, session, "migrate_chat_bot_rpc", request,
                                                                 debugLogging);
}

U::Answer<U::PurchaseAssetResponse> U::PurchaseAssetAsync(const Client& client, const Session& session,
                                                          const std::string& assetId, const std::string& assetType,
                                                          bool debugLogging) {
  // Two strings placed by position, the id first and then its type; exchanging them would compile
  // without a warning.
  const PurchaseAssetRequest request{assetId, assetType};
  return CallWith<PurchaseAssetRequest, PurchaseAssetResponse>(client, session, "purchase_asset_rpc", request,
                                                               debugLogging);
}

U::Answer<U::UpdateAccountMetadataResponse> U::UpdateAccountMetadataAsync(const Client& client, const Session& session,
                                                                          const std::string& frameId,
                                                                          bool debugLogging) {
  // The frame id is wrapped in Cosmetics so that it goes out nested: frame "f1" is sent as
  // {"cosmetics":{"frameId":"f1"}}.
  const UpdateAccountMetadataRequest request{Cosmetics{frameId}};
  return CallWith<UpdateAccountMetadataRequest, UpdateAccountMetadataResponse>(
      client, session, "update_account_metadata_rpc", request, debugLogging);
}

U::Answer<U::VerifyPhoneNumberResponse> U::VerifyPhoneNumberAsync(const Client& client, const Session& session,
                                                                  const std::string& userId,
                                                                  const std::string& otpCode, bool debugLogging) {
  // The code is sent under the member name "otp", which is one of the names MaskSecrets looks for.
  // Under another wire name it would show up in the debug line of the request.
  const VerifyPhoneNumberRequest request{userId, otpCode};
  return CallWith<VerifyPhoneNumberRequest, VerifyPhoneNumberResponse>(client, session, "verify_qemra_messenger_sso_rpc",
                                                                       request, debugLogging);
}

U::Answer<U::UnlinkQemraMessengerResponse> U::UnlinkQemraMessengerAsync(const Client& client, const Session& session,
                                                                        bool debugLogging) {
  return CallEmpty<UnlinkQemraMessengerResponse>(client, session, "unlink_qemra_messenger_rpc", debugLogging);
}

U::Answer<U::GetDynamicAssetsResponse> U::GetDynamicAssetsAsync(const Client& client, const Session& session,
                                                                bool debugLogging) {
  return CallEmpty<GetDynamicAssetsResponse>(client, session, "get_dynamic_assets_rpc", debugLogging);
}

}  // namespace game
