// Reporting another player, with the chat message that offended, and the text shown when a
// report did not go through.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "online/core/JsonRecord.h"
#include "online/core/NakamaRPCUtility.h"
#include "online/core/ServerTask.h"

namespace game {

class NakamaReportHandler {
 public:
  struct ReportUserRequest {
    std::string reported_user_id;
    // The name as the reporter saw it; the server keeps its own.
    std::string reported_user_name;
    std::string message_content;
    static constexpr auto JsonFields() {
      using R = ReportUserRequest;
      return std::make_tuple(JsonField("reported_user_id", &R::reported_user_id),
                             JsonField("reported_user_name", &R::reported_user_name),
                             JsonField("message_content", &R::message_content));
    }
  };
  struct ReportUserResponse : NakamaRPCUtility::ResponseBase {
    bool success = false;
    bool already_reported = false;
    static constexpr auto JsonFields() {
      using R = ReportUserResponse;
      return std::make_tuple(JsonField("success", &R::success), JsonField("already_reported", &R::already_reported),
                             JsonField("error", &R::error));
    }
  };

  static constexpr const char* NoConnectionText = "اتصال به سرور برقرار نیست.";
  static constexpr const char* AlreadyReportedText = "شما قبلاً این کاربر را گزارش کردهاید.";
  static constexpr const char* ReportFailedText = "ارسال گزارش ناموفق بود.";

  // Null offline (nothing sent) or when the call failed (logged).
  static ServerTask<std::shared_ptr<ReportUserResponse>> ReportUserAsync(
      const std::optional<std::string>& reportedUserId, const std::optional<std::string>& reportedUserName,
      const std::optional<std::string>& messageContent, bool debugLogging = false);
  // The text for a report that did not succeed (no answer: the connection text).
  static std::string GetReportFailureMessage(const ReportUserResponse* response);
};

}  // namespace game
