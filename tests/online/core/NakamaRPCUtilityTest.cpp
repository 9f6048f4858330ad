// The server-function layer over loopback against a recording stand-in server: the payload it
// sends, how it reads answers, and the single error line of every failure.
#include "online/core/NakamaRPCUtility.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "core/app/MainThreadDispatcher.h"
#include "nakama/Client.h"
#include "nakama/Session.h"
#include "support/EngineFixture.h"
#include "support/FakeNakamaServer.h"

namespace {

using game::MainThreadDispatcher;
using game::NakamaRPCUtility;
using game::RPCError;
using game::ServerTask;
using testing_support::CannedAnswer;

// A request without members: the empty tuple is written as {}.
struct EmptyRequest {
  static constexpr auto JsonFields() { return std::make_tuple(); }
};

// The order of the tuple is the order in which the members are written, and a test below compares
// the sent text exactly. The member named "otp" is the one whose value the log masks.
struct VerifyRequest {
  std::string phone;
  std::string otp;
  static constexpr auto JsonFields() {
    return std::make_tuple(game::JsonField("phone", &VerifyRequest::phone), game::JsonField("otp", &VerifyRequest::otp));
  }
};

// The defaults are what a caller sees for members the answer leaves out. The error is optional, so
// "no error sent" stays apart from an error with code 0.
struct CountResponse {
  bool success = false;
  int32_t count = 0;
  std::string name;
  std::optional<RPCError> error;
  // Passes the optional to the shared rule, so the record has no rule of its own; the rule is
  // tested further down.
  bool HasError() const { return NakamaRPCUtility::HasError(error); }
  static constexpr auto JsonFields() {
    return std::make_tuple(game::JsonField("success", &CountResponse::success),
                           game::JsonField("count", &CountResponse::count), game::JsonField("name", &CountResponse::name),
                           game::JsonField("error", &CountResponse::error));
  }
};

class NakamaRPCUtilityTest : public testing_support::EngineFixture {
 protected:
  NakamaRPCUtilityTest() {
    MainThreadDispatcher::Instance();
    // One frame is stepped after the dispatcher exists and before the client is made.
    Step();
    nakama::ClientOptions options;
    options.port = server.Port();
    options.serverKey = "defaultkey";
    client = std::make_shared<nakama::Client>(options);
    // An exp of 4000000000 seconds lies in the year 2096, so the token stays valid through the
    // tests.
    session = nakama::Session::Restore(testing_support::MakeSessionToken({{"uid", "u1"}, {"exp", 4000000000}}), "");
  }

  // Real I/O on loopback: frames are stepped until the worker's answer has been handed over.
  template <class T>
  T Finish(const ServerTask<T>& task) {
    StepUntilWithIo([&] { return task.IsDone(); });
    EXPECT_TRUE(task.IsDone());
    // An unfinished task gives an empty T, which for a pointer looks like an absent answer. The
    // EXPECT above is what tells the two apart in tests that expect null.
    return task.IsDone() ? task.Result() : T{};
  }

  // Wraps the payload as a string in the envelope. Calling it again for the same id changes the
  // answer, which the loop over unreadable payloads relies on.
  void Answer(const std::string& rpc, const std::string& payload) {
    server.Answer("POST /v2/rpc/" + rpc, {200, nlohmann::json{{"id", rpc}, {"payload", payload}}.dump()});
  }

  // Sends no request record (nullptr) and waits for the answer, which is null when the call
  // failed.
  std::shared_ptr<CountResponse> Call(const std::string& rpc, bool debugLogging = false) {
    return Finish(NakamaRPCUtility::CallRPCAsync<EmptyRequest, CountResponse>(client, session, rpc, nullptr, debugLogging));
  }

  testing_support::FakeNakamaHttp server;
  std::shared_ptr<nakama::Client> client;
  std::shared_ptr<nakama::Session> session;
};

TEST_F(NakamaRPCUtilityTest, AnAbsentRequestAndAnEmptyRecordBothSendEmptyObject) {
  Answer("count_rpc", R"({"success":true,"count":3})");
  // Passed by address, so it must live until Finish returns.
  const EmptyRequest empty;
  auto absent = Call("count_rpc");
  auto record = Finish(NakamaRPCUtility::CallRPCAsync<EmptyRequest, CountResponse>(client, session, "count_rpc", &empty));
  ASSERT_TRUE(absent && record);
  EXPECT_EQ(absent->count, 3);
  const auto seen = server.Seen();
  ASSERT_EQ(seen.size(), 2u);
  for (const auto& request : seen) {
    // The body is the JSON string "{}" with its quotes, not a bare object. A null request and a
    // record without members must look the same to the server.
    EXPECT_EQ(request.body, R"("{}")");
    EXPECT_EQ(request.authorization, "Bearer " + session->AuthToken());
  }
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

// A payload of null is a legal answer, not a failure: the caller gets a null pointer and no error
// line is logged.
TEST_F(NakamaRPCUtilityTest, NullAnswersAreAbsentWithAWarningOnlyWhenDebugLogging) {
  Answer("null_rpc", "null");
  for (bool debugLogging : {false, true}) {
    // Clears the lines of the pass before, so the counts below belong to one call.
    log.Clear();
    EXPECT_EQ(Call("null_rpc", debugLogging), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
    EXPECT_EQ(log.CountContaining("[NakamaRPC] null_rpc deserialized to null from payload: null"), debugLogging ? 1u : 0u);
  }
}

TEST_F(NakamaRPCUtilityTest, UnreadableAnswersAreAbsentWithExactlyOneErrorLine) {
  // Four ways to be unreadable: text that is no JSON, null for a bool, text for a number, and an
  // array where an object is needed.
  struct Case {
    const char* payload;
  } cases[] = {{"not json"}, {R"({"success":null})"}, {R"({"count":"many"})"}, {R"([1,2])"}};
  Answer("bad_rpc", "");
  for (const Case& c : cases) {
    Answer("bad_rpc", c.payload);
    // The error line must not depend on debug logging: it is written with the flag off, and
    // written once, not twice, with it on.
    for (bool debugLogging : {false, true}) {
      log.Clear();
      EXPECT_EQ(Call("bad_rpc", debugLogging), nullptr) << c.payload;
      EXPECT_EQ(log.Count(engine::LogType::Error), 1u) << c.payload;
      EXPECT_EQ(log.CountContaining("[NakamaRPC] Error calling bad_rpc: "), 1u) << c.payload;
    }
  }
}

TEST_F(NakamaRPCUtilityTest, ServerErrorsAndMissingCallersAreAbsentWithOneErrorLine) {
  // The stand-in answers unknown functions with its not-found error.
  EXPECT_EQ(Call("unknown_rpc"), nullptr);
  EXPECT_EQ(log.CountContaining("[NakamaRPC] Error calling unknown_rpc: Not Found"), 1u);

  log.Clear();
  // A missing client and a missing session must each end in a null answer, without a crash or an
  // exception. One line per call gives the two counted below.
  EXPECT_EQ(Finish(NakamaRPCUtility::CallRPCAsync<EmptyRequest, CountResponse>(nullptr, session, "count_rpc", nullptr)),
            nullptr);
  EXPECT_EQ(Finish(NakamaRPCUtility::CallRPCAsync<EmptyRequest, CountResponse>(client, nullptr, "count_rpc", nullptr)),
            nullptr);
  EXPECT_EQ(log.Count(engine::LogType::Error), 2u);

  log.Clear();
  // Borrows a port that was just in use. The inner block ends the server's life but keeps its
  // number, so the client below connects to a port where that server no longer listens.
  nakama::ClientOptions gone;
  {
    testing_support::FakeNakamaHttp closed;
    gone.port = closed.Port();
  }
  auto refused = std::make_shared<nakama::Client>(gone);
  EXPECT_EQ(Finish(NakamaRPCUtility::CallRPCAsync<EmptyRequest, CountResponse>(refused, session, "count_rpc", nullptr)),
            nullptr);
  // A failed connection ends like a server error: null, and one line even though no answer came.
  EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
}

TEST_F(NakamaRPCUtilityTest, MembersMatchIgnoringCaseAndUnknownOnesAreIgnored) {
  // "Success" and "COUNT" match by ignoring case. "name" and "Name" both fit the same member, and
  // the exact spelling must win although the other comes later.
  Answer("count_rpc", R"({"Success":true,"COUNT":4,"name":"x","Name":"y","extra":{"deep":[1]}})");
  auto answer = Call("count_rpc");
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->success);
  EXPECT_EQ(answer->count, 4);
  EXPECT_EQ(answer->name, "x") << "an exact match wins";
  EXPECT_FALSE(answer->error.has_value());
}

TEST_F(NakamaRPCUtilityTest, TheOneTimeCodeIsMaskedInTheLogOnly) {
  Answer("verify_qemra_messenger_sso_rpc", R"({"success":true})");
  // Holds the code that must reach the server but not the log.
  const VerifyRequest request{"0912", "482913"};
  auto answer = Finish(NakamaRPCUtility::CallRPCAsync<VerifyRequest, CountResponse>(
      client, session, "verify_qemra_messenger_sso_rpc", &request, true));
  ASSERT_TRUE(answer);
  // The member stays in the log with its value replaced, so the line still shows what was sent.
  // The phone value is not masked.
  EXPECT_EQ(log.CountContaining(R"([NakamaRPC] Calling verify_qemra_messenger_sso_rpc with: {"phone":"0912","otp":"***"})"),
            1u);
  // Searches all lines, so the code may not slip out through the response line or another one
  // either.
  EXPECT_FALSE(log.Contains("482913"));
  EXPECT_TRUE(log.Contains(R"([NakamaRPC] verify_qemra_messenger_sso_rpc response: {"success":true})"));
  ASSERT_EQ(server.Seen().size(), 1u);
  // Two parses undo the string within the body. The real code is there, so masking works on the
  // log's text and not on the request.
  EXPECT_EQ(nlohmann::json::parse(nlohmann::json::parse(server.Seen()[0].body).get<std::string>()),
            (nlohmann::json{{"phone", "0912"}, {"otp", "482913"}}));
  // Compares the text itself, because comparing parsed objects would not notice a changed order.
  EXPECT_EQ(nlohmann::json::parse(server.Seen()[0].body).get<std::string>(), R"({"phone":"0912","otp":"482913"})")
      << "members in field order";
}

// A push held back for pending purchases names their store tokens twice; the log names neither.
TEST_F(NakamaRPCUtilityTest, PendingPurchaseTokensInAnAnswerAreMaskedInTheLogOnly) {
  Answer("count_rpc", R"({"success":false,"message":"pending_purchases:tok-1,tok-2","pending_purchases":["tok-1","tok-2"],)"
                      R"("error":{"code":10,"message":"pending_purchases:tok-1,tok-2"}})");
  // Debug logging is on, since the response is logged in that mode.
  auto answer = Call("count_rpc", true);
  ASSERT_TRUE(answer);
  ASSERT_TRUE(answer->error.has_value());
  EXPECT_EQ(answer->error->message, "pending_purchases:tok-1,tok-2") << "the caller still reads the tokens";
  EXPECT_FALSE(log.Contains("tok-1"));
  // The whole list becomes one "***", so not even the number of tokens shows.
  EXPECT_TRUE(log.Contains(R"("pending_purchases":"***")"));
  // In a message just the part after the prefix is masked, which keeps the reason readable.
  EXPECT_TRUE(log.Contains(R"("message":"pending_purchases:***")"));
}

TEST_F(NakamaRPCUtilityTest, QuietWithoutDebugLogging) {
  Answer("count_rpc", R"({"success":true})");
  ASSERT_TRUE(Call("count_rpc"));
  // Counts the tag on lines of any kind, so a good call must log nothing at all under it.
  EXPECT_EQ(log.CountContaining("[NakamaRPC]"), 0u);
}

// success false does not make the call fail: the record is returned with its error, and the caller
// decides.
TEST_F(NakamaRPCUtilityTest, AnErrorAnswerPassesItsErrorThrough) {
  Answer("count_rpc", R"({"success":false,"error":{"code":10,"message":"pending_purchases:a,b"}})");
  auto answer = Call("count_rpc");
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->HasError());
  EXPECT_EQ(answer->error->code, 10);
  EXPECT_EQ(answer->error->message, "pending_purchases:a,b");
}

// Either part is enough: a code other than 0, or a message that is not empty. Code 0 with "x" is
// an error even when success is true, while success false with no error, a null one, or one with
// code 0 and no text is not.
TEST(NakamaRPCUtility, HasErrorLooksOnlyAtTheErrorsCodeAndMessage) {
  struct Case {
    const char* payload;
    bool hasError;
  } cases[] = {
      {R"({"success":false,"error":{"code":0,"message":""}})", false},
      {R"({"success":true,"error":{"code":0,"message":"x"}})", true},
      {R"({"success":true,"error":{"code":3}})", true},
      {R"({"success":false})", false},
      {R"({"success":false,"error":null})", false},
  };
  for (const Case& c : cases) {
    auto answer = game::JsonRecord::Read<CountResponse>(c.payload);
    ASSERT_TRUE(answer) << c.payload;
    EXPECT_EQ(answer->HasError(), c.hasError) << c.payload;
  }
}

// Codes without a text of their own fall back to one that shows the number. That includes 10,
// which other tests use for pending purchases, as well as 0 and negative codes.
TEST(NakamaRPCUtility, ErrorTextsByCode) {
  struct Case {
    int code;
    const char* text;
  } cases[] = {{1, "Invalid request format or parameters"},
               {2, "Server error (storage/wallet operation failed)"},
               {3, "User ID not found (authentication issue)"},
               {4, "No data or incomplete data"},
               {500, "Internal server error"},
               {10, "Unknown error (code: 10)"},
               {0, "Unknown error (code: 0)"},
               {-1, "Unknown error (code: -1)"}};
  for (const Case& c : cases) EXPECT_EQ(NakamaRPCUtility::GetErrorMessage(c.code), c.text);
}

}  // namespace
