// The companion's client against scripted server answers on loopback: what it sends, the
// texts of its failures, and each event raised before its task ends.
#include "online/services/NakamaChatbotHandler.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/app/MainThreadDispatcher.h"
#include "engine/objects/GameObject.h"
#include "nakama/Client.h"
#include "nakama/Session.h"
#include "online/core/AsyncTask.h"
#include "online/core/NakamaManager.h"
#include "support/EngineFixture.h"
#include "support/FakeNakamaServer.h"
#include "support/ScriptedNakama.h"
#include "support/ScopedDataDir.h"

namespace {

using game::AsyncTask;
using game::NakamaChatbotHandler;
using json = nlohmann::json;
using testing_support::CannedAnswer;

using testing_support::Payload;

class ScriptedCompanion : public testing_support::EngineFixture {
 protected:
  // Signs in and subscribes before a test makes any call, so an event raised at once is also
  // caught. Three of the handlers record whether the task was already finished at that moment,
  // which is how the tests see the order of event and result.
  ScriptedCompanion() {
    testing_support::SignInAgainst(manager, server);
    chatbot = NakamaChatbotHandler::Instance();
    chatbot->OnChatStatusRefreshFailed.Add([this](const std::string& e) { refreshFailures.push_back(e); });
    chatbot->OnChatStatusRefreshed.Add([this](const json& status) {
      refreshed.push_back(status);
      doneAtEvent.push_back(AsyncTask::IsDone(task));
    });
    chatbot->OnChatbotMessageFailed.Add([this](const std::string& e) {
      sendFailures.push_back(e);
      doneAtEvent.push_back(AsyncTask::IsDone(task));
    });
    chatbot->OnChatbotMessageReceived.Add([this](const game::ChatbotMessageData& reply) {
      replies.push_back(reply);
      doneAtEvent.push_back(AsyncTask::IsDone(task));
    });
  }

  bool Finish(std::shared_future<bool> started) {
    // Stored before any frame is stepped, so a handler that runs during the wait looks at this
    // call's task and not at the one before it.
    task = std::move(started);
    EXPECT_TRUE(StepUntilWithIo([this] { return AsyncTask::IsDone(task); }));
    // The second look matters after a timeout: calling get on an unfinished future would hang the
    // test instead of failing it.
    return AsyncTask::IsDone(task) && task.get();
  }
  // The requests that reached a server function.
  std::vector<json> Calls(const std::string& rpc) {
    std::vector<json> out;
    for (const auto& seen : server.Seen()) {
      // The payload travels as a JSON string inside the body, so it takes two parses to reach the
      // object.
      if (seen.path == "/v2/rpc/" + rpc) out.push_back(json::parse(json::parse(seen.body).get<std::string>()));
    }
    return out;
  }

  testing_support::ScopedDataDir data;
  testing_support::FakeNakamaHttp server;
  engine::GameObject& go = engine::GameObject::Create("Online");
  game::NakamaManager& manager = go.AddComponent<game::NakamaManager>();
  NakamaChatbotHandler* chatbot = nullptr;
  std::shared_future<bool> task;
  std::vector<std::string> refreshFailures;
  std::vector<std::string> sendFailures;
  std::vector<json> refreshed;
  std::vector<game::ChatbotMessageData> replies;
  // One entry for each recorded event. An expected value of {false} therefore says two things: one
  // event came, and the task was still open.
  std::vector<bool> doneAtEvent;
};

TEST_F(ScriptedCompanion, OfflineNothingIsAskedAndEachCallFailsOnceWithOffline) {
  manager.isOnline = false;
  EXPECT_FALSE(Finish(chatbot->RefreshChatStatusAsync()));
  EXPECT_FALSE(Finish(chatbot->SendChatbotMessageAsync("سلام")));
  // The listener gets the short text while the log gets the longer one. A list with one entry
  // shows that the failure was raised once.
  EXPECT_EQ(refreshFailures, std::vector<std::string>{"Offline"});
  EXPECT_EQ(sendFailures, std::vector<std::string>{"Offline"});
  // No request of any kind arrived, not just none for these two functions.
  EXPECT_TRUE(server.Seen().empty());
  EXPECT_TRUE(log.Contains("[NakamaChatbotHandler] Cannot refresh chat status - offline"));
  EXPECT_TRUE(log.Contains("[NakamaChatbotHandler] Cannot send message - Offline"));
}

TEST_F(ScriptedCompanion, AGoodStatusIsKeptAndRaisedBeforeTheTaskEnds) {
  server.Answer("POST /v2/rpc/refresh_chat_status_rpc", Payload(R"({"success":true,"data":{"active":true,"messages":[]}})"));
  EXPECT_TRUE(Finish(chatbot->RefreshChatStatusAsync()));
  ASSERT_EQ(refreshed.size(), 1u);
  EXPECT_EQ(refreshed[0]["active"], true);
  // What is kept is the data part of the answer, the same value the event carries, without the
  // success wrapper around it.
  EXPECT_EQ(chatbot->GetCurrentStatus(), refreshed[0]);
  EXPECT_EQ(doneAtEvent, std::vector<bool>{false});
  // The function takes no arguments, yet an empty object is sent as its payload.
  EXPECT_EQ(Calls("refresh_chat_status_rpc"), std::vector<json>{json::object()});
}

TEST_F(ScriptedCompanion, RefreshFailuresSayWhy) {
  // Where the log text is null, the log is expected to hold the event's text behind the usual
  // prefix. Only an error object from the server has a log line of its own. Its code picks the
  // text, so code 4 gives the incomplete-data text and "x" is not shown.
  const struct {
    CannedAnswer answer;
    const char* text;
    const char* logged;
  } cases[] = {
      {Payload(R"({"success":true,"data":null})"), "Failed to refresh chat status: invalid response", nullptr},
      {Payload(R"({"success":false,"data":{}})"), "Failed to refresh chat status: invalid response", nullptr},
      {Payload(R"({"success":false,"error":{"code":4,"message":"x"}})"), "No data or incomplete data",
       "[NakamaChatbotHandler] Refresh chat status error: No data or incomplete data"},
      {{500, R"({"code":13,"message":"Internal Server Error"})"}, "Failed to refresh chat status: null response", nullptr},
      {Payload("not json"), "Failed to refresh chat status: null response", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer.body);
    // Cleared for each case, so that one round's text or log line cannot satisfy the next.
    refreshFailures.clear();
    doneAtEvent.clear();
    log.Clear();
    server.Answer("POST /v2/rpc/refresh_chat_status_rpc", c.answer);
    EXPECT_FALSE(Finish(chatbot->RefreshChatStatusAsync()));
    EXPECT_EQ(refreshFailures, std::vector<std::string>{c.text});
    EXPECT_TRUE(log.Contains(c.logged ? std::string(c.logged) : std::string("[NakamaChatbotHandler] ") + c.text));
  }
  // Checked once after the loop, since no case may raise the success event.
  EXPECT_TRUE(refreshed.empty());
}

TEST_F(ScriptedCompanion, AnErrorWithCodeZeroAndNoTextIsNoError) {
  // An error object alone does not make a failure. With code 0 and no message it is ignored, and
  // the data next to it is used.
  server.Answer("POST /v2/rpc/refresh_chat_status_rpc",
                Payload(R"({"success":true,"data":{"active":true},"error":{"code":0,"message":""}})"));
  EXPECT_TRUE(Finish(chatbot->RefreshChatStatusAsync()));
  EXPECT_TRUE(refreshFailures.empty());
}

TEST_F(ScriptedCompanion, ASendCarriesTheTextAsGivenAndRaisesTheReplyFirst) {
  server.Answer("POST /v2/rpc/send_chatbot_message_rpc",
                Payload(R"({"success":true,"data":{"reply_message":"سلام دوست من","reply_mode":"glad"}})"));
  // The text has a space at both ends and a full stop with no space after it. The payload compare
  // below fails if anything trims or tidies it.
  EXPECT_TRUE(Finish(chatbot->SendChatbotMessageAsync(" فال پلمور بگیر.عزل شماره 12 ")));
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].reply_message, "سلام دوست من");
  EXPECT_EQ(replies[0].reply_mode, "glad");
  // A listener can show the reply while the task is still open.
  EXPECT_EQ(doneAtEvent, std::vector<bool>{false});
  EXPECT_EQ(Calls("send_chatbot_message_rpc"), (std::vector<json>{json{{"message", " فال پلمور بگیر.عزل شماره 12 "}}}));
}

TEST_F(ScriptedCompanion, SendFailuresSayWhy) {
  // The empty message is paired with a good answer, so its failure can only come from the check
  // before sending. Codes 1 and 4 again give fixed texts in place of the server's own, and a
  // failed request gives the null response text.
  const struct {
    std::string message;
    CannedAnswer answer;
    const char* text;
  } cases[] = {
      {"", Payload(R"({"success":true,"data":{}})"), "Message cannot be empty"},
      {"hi", Payload(R"({"success":false,"error":{"code":1,"message":"bad"}})"), "Invalid request format or parameters"},
      {"hi", Payload(R"({"success":false,"error":{"code":4,"message":""}})"), "No data or incomplete data"},
      {"hi", Payload(R"({"success":true,"data":null})"), "Failed to send message: invalid response"},
      {"hi", {502, "{}"}, "Failed to send message: null response"},
  };
  // Only the failures are cleared between rounds. The requests add up on purpose, for the count
  // after the loop.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    sendFailures.clear();
    server.Answer("POST /v2/rpc/send_chatbot_message_rpc", c.answer);
    EXPECT_FALSE(Finish(chatbot->SendChatbotMessageAsync(c.message)));
    EXPECT_EQ(sendFailures, std::vector<std::string>{c.text});
  }
  EXPECT_TRUE(replies.empty());
  // There are five cases, and the one without text sends nothing, which leaves four requests.
  EXPECT_EQ(Calls("send_chatbot_message_rpc").size(), 4u) << "the empty text was sent";
}

}  // namespace
