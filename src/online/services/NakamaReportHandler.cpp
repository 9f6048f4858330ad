// The report client.
#include "online/services/NakamaReportHandler.h"

#include "online/core/NakamaManager.h"

namespace game {

// Sends a player report as a single RPC and, from its answer, picks the text shown when the report
// did not succeed, with a null answer, which is what being offline gives, leading to the
// connection text.
ServerTask<std::shared_ptr<NakamaReportHandler::ReportUserResponse>> NakamaReportHandler::ReportUserAsync(
    const std::optional<std::string>& reportedUserId, const std::optional<std::string>& reportedUserName,
    const std::optional<std::string>& messageContent, bool debugLogging) {
  const NakamaManager* manager = NakamaManager::instance();
  if (manager == nullptr || !manager->isOnline || !manager->client || !manager->session) {
    return ServerTask<std::shared_ptr<ReportUserResponse>>::FromResult(nullptr);
  }
  const ReportUserRequest request{reportedUserId.value_or(""), reportedUserName.value_or(""),
                                  messageContent.value_or("")};
  return NakamaRPCUtility::CallRPCAsync<ReportUserRequest, ReportUserResponse>(manager->client, manager->session,
                                                                               "report_user_rpc", &request,
                                                                               debugLogging);
}

std::string NakamaReportHandler::GetReportFailureMessage(const ReportUserResponse* response) {
  if (response == nullptr) return NoConnectionText;
  // Tested before the error message, so a repeated report gets its own text even when the server
  // sends an error with it. An error with an empty message falls through to the general text.
  if (response->already_reported) return AlreadyReportedText;
  if (response->error && !response->error->message.empty()) return response->error->message;
  return ReportFailedText;
}

}  // namespace game
