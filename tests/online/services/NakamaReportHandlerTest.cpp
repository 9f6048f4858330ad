// Reports against the local game server: who may be reported, once, under the server's own
// name for them; and the text a failed report shows.
#include "online/services/NakamaReportHandler.h"

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/ServerPlayer.h"

namespace {

using game::NakamaReportHandler;
using Response = NakamaReportHandler::ReportUserResponse;

// When answered is false the test passes a null response, and the other fields play no part.
struct FailureCase {
  const char* name;
  bool answered;
  bool alreadyReported;
  std::optional<game::RPCError> error;
  const char* text;
};

class ReportFailureText : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ReportFailureText, NamesWhatWentWrong) {
  const FailureCase& c = GetParam();
  Response response;
  response.already_reported = c.alreadyReported;
  response.error = c.error;
  EXPECT_EQ(NakamaReportHandler::GetReportFailureMessage(c.answered ? &response : nullptr), c.text);
}

// The cases fix the order in which a text is chosen: no response first, then already reported,
// which wins even over an error with a message ("ignored"), then the server's own message if it is
// not empty, and last the general text. An error with an empty message therefore reads the same as
// no error at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportFailureText,
    ::testing::Values(
        FailureCase{"NoAnswer", false, false, std::nullopt, "اتصال به سرور برقرار نیست."},
        FailureCase{"AlreadyReported", true, true, game::RPCError{1, "ignored"}, "شما قبلاً این کاربر را گزارش کردهاید."},
        FailureCase{"ServerMessage", true, false, game::RPCError{1, "پیام سرور"}, "پیام سرور"},
        FailureCase{"EmptyMessage", true, false, game::RPCError{2, ""}, "ارسال گزارش ناموفق بود."},
        FailureCase{"Nothing", true, false, std::nullopt, "ارسال گزارش ناموفق بود."}),
    [](const auto& info) { return std::string(info.param.name); });

class Reports : public testing_support::ServerPlayer {
 protected:
  void SetUp() override {
    ServerPlayer::SetUp();
    // A second account on its own device id, so that the player has somebody other than themselves
    // to report.
    offender = server.SignIn("offender-device-1");
  }
  // Runs one report to its end by stepping the game until the task is done. The result is null
  // when there was no answer, so callers check that before they read it.
  std::shared_ptr<Response> Report(const std::optional<std::string>& id, const std::optional<std::string>& name,
                                   const std::optional<std::string>& message) {
    const game::ServerTask<std::shared_ptr<Response>> task = NakamaReportHandler::ReportUserAsync(id, name, message);
    EXPECT_TRUE(StepUntilWithIo([&] { return task.IsDone(); }));
    return task.Result();
  }
  // The key is the reporter's id, a colon and the reported user's id, so there is one record for
  // each such pair. It is read through a function of the test server, because a client's own read
  // does not show it.
  nlohmann::json Stored(const std::string& reported) {
    return server.ServerRpc("test_read_storage_rpc", {{"collection", "user_reports"},
                                                      {"key", PlayerId() + ":" + reported},
                                                      {"user_id", "00000000-0000-0000-0000-000000000000"}})["value"];
  }

  servertest::ServerProcess::SignedIn offender;
};

TEST_F(Reports, AReportIsKeptOnceUnderTheServersNameForTheUser) {
  const std::shared_ptr<Response> first = Report(offender.userId, "a name the client made up", "بد");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->success);
  EXPECT_FALSE(first->already_reported);
  const nlohmann::json stored = Stored(offender.userId);
  // The account is asked for with the offender's token, as this route answers for the token's
  // owner. Its username is what the report must carry, while the name the client sent is kept
  // apart as the name seen.
  const nlohmann::json account = nlohmann::json::parse(
      server.Client().Get("/v2/account", servertest::ServerProcess::Bearer(offender.token))->body);
  EXPECT_EQ(stored["reported_user_name"], account["user"]["username"]);
  EXPECT_EQ(stored["reported_name_seen"], "a name the client made up");
  EXPECT_EQ(stored["message_content"], "بد");
  EXPECT_EQ(stored["reporter_id"], PlayerId());

  // Another name and another text do not make it a new report; the same reporter and the same user
  // are enough for a duplicate.
  const std::shared_ptr<Response> second = Report(offender.userId, "x", "again");
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->success);
  EXPECT_TRUE(second->already_reported);
  EXPECT_EQ(NakamaReportHandler::GetReportFailureMessage(second.get()), NakamaReportHandler::AlreadyReportedText);
}

TEST_F(Reports, NoClientCanReadTheReports) {
  // A report is sent first, so that there is something the question below could find.
  ASSERT_NE(Report(offender.userId, "", ""), nullptr);
  auto c = server.Client();
  const nlohmann::json ask{{"object_ids",
                            {{{"collection", "user_reports"},
                              {"key", PlayerId() + ":" + offender.userId},
                              {"user_id", "00000000-0000-0000-0000-000000000000"}}}}};
  // The reporter's own token is used: not even the one who wrote the report gets it back.
  const auto res = c.Post("/v2/storage", servertest::ServerProcess::Bearer(manager.session->AuthToken()), ask.dump(),
                          "application/json");
  ASSERT_TRUE(res);
  // Parsing without exceptions turns a body that is not JSON into a discarded value, for which
  // contains() is false.
  const nlohmann::json body = nlohmann::json::parse(res->body, nullptr, false);
  EXPECT_TRUE(!body.contains("objects") || body["objects"].empty()) << res->body;
}

// The player's own id is known only after signing in, so the case that needs it sets self and the
// test fills the id in.
struct RefusedCase {
  const char* name;
  bool self;
  const char* id;
};

// Reports is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second testing::Test base.
class RefusedReports : public Reports, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedReports, AreRefusedWithAReason) {
  const RefusedCase& c = GetParam();
  const std::shared_ptr<Response> answer = Report(c.self ? PlayerId() : std::string(c.id), "someone", "text");
  ASSERT_NE(answer, nullptr);
  EXPECT_FALSE(answer->success);
  EXPECT_TRUE(answer->HasError());
  EXPECT_FALSE(NakamaReportHandler::GetReportFailureMessage(answer.get()).empty());
  // The text shown is the server's message itself. As it is also not empty, every refusal gives a
  // reason of its own instead of the general text.
  EXPECT_EQ(NakamaReportHandler::GetReportFailureMessage(answer.get()), answer->error->message);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedReports,
                         ::testing::Values(RefusedCase{"Oneself", true, ""},
                                           RefusedCase{"UnknownUser", false, "00000000-0000-4000-8000-00000000beef"},
                                           RefusedCase{"NotAnId", false, "not-an-id"},
                                           RefusedCase{"NoId", false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Reports, OfflineNothingIsSent) {
  manager.isOnline = false;
  const game::ServerTask<std::shared_ptr<Response>> task =
      NakamaReportHandler::ReportUserAsync(offender.userId, "n", "m");
  // No frame is run between the call and this check, so the task must have ended within the call
  // itself. Its null result is what the failure text reads as having no connection.
  ASSERT_TRUE(task.IsDone()) << "answered before any request could come back";
  EXPECT_EQ(task.Result(), nullptr);
  manager.isOnline = true;
  const std::shared_ptr<Response> later = Report(offender.userId, "n", "m");
  ASSERT_NE(later, nullptr);
  // Had the offline try reached the server, this one would come back as already reported.
  EXPECT_TRUE(later->success) << "the offline try stored nothing";
}

}  // namespace
