// Chat on gildmere-server through the game's own client: rooms joined with their presences,
// messages relayed to every joined socket and kept, the sender stamped by the chat module, and
// the kept messages listed a page at a time.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <vector>

#include "ServerProcess.h"
#include "nakama/Client.h"
#include "nakama/Socket.h"

namespace {

using nlohmann::json;
using servertest::ServerOptions;
using servertest::ServerProcess;
using namespace std::chrono_literals;

// Makes a callback call blocking: `call` gets a callback and returns false when nothing was sent.
// An unsent or unanswered request records a test failure and also yields a failed Result, so
// callers need only look at Ok().
template <class T>
nakama::Result<T> Wait(const std::function<bool(nakama::Client::Callback<T>)>& call) {
  // The promise is shared with the callback because an answer may come after the ten seconds are
  // up and this function has returned. The callback may run once at most, as a second set_value
  // throws.
  auto promise = std::make_shared<std::promise<nakama::Result<T>>>();
  auto future = promise->get_future();
  if (!call([promise](const nakama::Result<T>& r) { promise->set_value(r); })) {
    ADD_FAILURE() << "not sent";
    return nakama::Result<T>::Failure({});
  }
  if (future.wait_for(10s) != std::future_status::ready) {
    ADD_FAILURE() << "no answer";
    return nakama::Result<T>::Failure({});
  }
  return future.get();
}

// One signed-in player with a connected socket, keeping what the socket heard.
struct Player {
  nakama::Client client;
  std::shared_ptr<nakama::Session> session;
  nakama::Socket socket;
  // Guards messages and presences, which the socket's handlers append to while the test waits.
  std::mutex mutex;
  std::condition_variable heard;
  std::vector<nakama::ChannelMessage> messages;
  std::vector<nakama::ChannelPresenceEvent> presences;

  explicit Player(const nakama::ClientOptions& options) : client(options), socket(options) {}

  // The predicate is tested before the first wait, so an event that came before the call still
  // counts. It runs with the mutex held, so it may read the vectors but must not lock the mutex
  // itself. The result is false after ten seconds.
  template <class Pred>
  bool WaitFor(Pred pred) {
    std::unique_lock lock(mutex);
    return heard.wait_for(lock, 10s, [&] { return pred(); });
  }
};

class ChatTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server_.running()) << server_.output(); }
  nakama::ClientOptions Options() const {
    nakama::ClientOptions o;
    o.host = "127.0.0.1";
    o.port = server_.port();
    o.serverKey = ServerProcess::kServerKey;
    o.timeout = net::Timeout{5000};
    return o;
  }
  // Returns null only when the sign-in fails, so tests assert the pointer before using it. The
  // later steps record a failure and still hand the player back, since a function with a return
  // value cannot use ASSERT.
  std::unique_ptr<Player> Connect(const std::string& device, const std::string& displayName = "") {
    auto p = std::make_unique<Player>(Options());
    auto signedIn = Wait<std::shared_ptr<nakama::Session>>([&](auto done) {
      p->client.AuthenticateDevice(device, std::nullopt, true, {}, done);
      // Nothing here tells whether the request was sent, so true makes Wait rely on the callback
      // alone.
      return true;
    });
    EXPECT_TRUE(signedIn.Ok()) << signedIn.error.message;
    if (!signedIn.Ok()) return nullptr;
    p->session = *signedIn.value;
    // The name and avatar are stored before the socket connects, so they are in the account by the
    // time a message needs them.
    if (!displayName.empty()) {
      auto res = server_.Client().Put("/v2/account", ServerProcess::Bearer(p->session->AuthToken()),
                                      json{{"display_name", displayName}, {"avatar_url", "4"}}.dump(), "application/json");
      EXPECT_TRUE(res && res->status == 200);
    }
    // The handlers keep a plain pointer: the Player stays at the same heap address when the
    // unique_ptr is returned. They are added before Connect so that no early event is lost.
    Player* raw = p.get();
    p->socket.AddChannelMessageHandler([raw](const nakama::ChannelMessage& m) {
      std::lock_guard lock(raw->mutex);
      raw->messages.push_back(m);
      raw->heard.notify_all();
    });
    p->socket.AddChannelPresenceHandler([raw](const nakama::ChannelPresenceEvent& e) {
      std::lock_guard lock(raw->mutex);
      raw->presences.push_back(e);
      raw->heard.notify_all();
    });
    std::promise<void> connected;
    nakama::SocketHandlers handlers;
    handlers.connected = [&] { connected.set_value(); };
    EXPECT_TRUE(p->socket.Connect(*p->session, true, 5000ms, handlers));
    EXPECT_EQ(connected.get_future().wait_for(10s), std::future_status::ready);
    return p;
  }
  static nakama::Result<nakama::Channel> Join(Player& p, const std::string& room = "global") {
    return Wait<nakama::Channel>(
        [&](auto done) { return p.socket.JoinChat(room, nakama::ChannelType::Room, true, false, done); });
  }
  static nakama::Result<nakama::ChannelMessageAck> Write(Player& p, const std::string& channel, const std::string& content) {
    return Wait<nakama::ChannelMessageAck>([&](auto done) { return p.socket.WriteChatMessage(channel, content, done); });
  }
  static nakama::Result<nakama::ChannelMessageList> List(Player& p, const std::string& channel, int limit, bool forward,
                                                         const std::string& cursor = "") {
    return Wait<nakama::ChannelMessageList>([&](auto done) {
      p.client.ListChannelMessages(*p.session, channel, limit, forward, cursor, done);
      return true;
    });
  }

  // gtest builds a new fixture for each test, so each has its own server. The tests share the room
  // name and device ids freely, and expect the room to begin without messages.
  ServerProcess server_{ServerOptions{false, false, {}}};
};

TEST_F(ChatTest, TwoPlayersInTheRoomSeeEachOtherAndBothReceiveAMessage) {
  auto a = Connect("chat-device-a", "Bahar");
  auto b = Connect("chat-device-b");
  ASSERT_TRUE(a && b);
  auto joinedA = Join(*a);
  ASSERT_TRUE(joinedA.Ok()) << joinedA.error.message;
  // The other calls write this id out as a literal instead of taking it from the join, so they
  // depend on this form.
  EXPECT_EQ(joinedA.value->id, "2...global");
  EXPECT_EQ(joinedA.value->room_name, "global");
  EXPECT_EQ(joinedA.value->self.user_id, a->session->UserId());
  auto joinedB = Join(*b);
  ASSERT_TRUE(joinedB.Ok()) << joinedB.error.message;
  EXPECT_EQ(joinedB.value->presences.size(), 2u) << "both players are listed";

  // The first event A hears is B's join, not its own, which is why index 0 is checked for B.
  ASSERT_TRUE(a->WaitFor([&] { return !a->presences.empty(); }));
  EXPECT_EQ(a->presences[0].joins.at(0).user_id, b->session->UserId());
  EXPECT_EQ(a->socket.JoinedChannel("2...global")->presences.size(), 2u) << "A's list follows the join";

  // The client names someone else; the server writes the sender's own account in.
  auto ack = Write(*a, "2...global",
                   R"({"avatarId":"3","frameId":"0","content":"سلام","type":"message","displayName":"Impostor"})");
  ASSERT_TRUE(ack.Ok()) << ack.error.message;
  EXPECT_FALSE(ack.value->message_id.empty());
  ASSERT_TRUE(a->WaitFor([&] { return !a->messages.empty(); })) << "the sender receives its own message";
  ASSERT_TRUE(b->WaitFor([&] { return !b->messages.empty(); }));
  const nakama::ChannelMessage& got = b->messages[0];
  EXPECT_EQ(got.sender_id, a->session->UserId());
  EXPECT_EQ(got.channel_id, "2...global");
  // The same id in the acknowledgement and in the relayed message ties the two together.
  EXPECT_EQ(got.message_id, ack.value->message_id);
  EXPECT_TRUE(got.create_time.has_value());
  // The message claimed avatar 3 and the name Impostor. The account's 4 and Bahar, stored by
  // Connect, must replace them, while content and frameId pass through as sent.
  const json content = json::parse(got.content);
  EXPECT_EQ(content["content"], "سلام");
  EXPECT_EQ(content["displayName"], "Bahar");
  EXPECT_EQ(content["avatarId"], "4");
  EXPECT_EQ(content["frameId"], "0");

  auto left = Wait<nakama::Done>([&](auto done) { return b->socket.LeaveChat("2...global", done); });
  ASSERT_TRUE(left.Ok()) << left.error.message;
  // The join was event 0, so the leave is event 1, and the presences A's socket keeps drop from
  // two to one.
  ASSERT_TRUE(a->WaitFor([&] { return a->presences.size() >= 2; }));
  EXPECT_EQ(a->presences[1].leaves.at(0).user_id, b->session->UserId());
  EXPECT_EQ(a->socket.JoinedChannel("2...global")->presences.size(), 1u);
}

TEST_F(ChatTest, HistoryListsTheNewestFirstAndPagesByCursor) {
  auto a = Connect("chat-device-history");
  ASSERT_TRUE(a);
  ASSERT_TRUE(Join(*a).Ok());
  // Each write waits for its acknowledgement before the next is sent, which fixes the order m0 to
  // m149 that the pages are checked against.
  for (int i = 0; i < 150; ++i) {
    ASSERT_TRUE(Write(*a, "2...global", json{{"content", "m" + std::to_string(i)}}.dump()).Ok());
  }
  // Of 150 messages the first page of 100 holds m149 down to m50. Its cursor leads to the other
  // 50, beginning at m49, and that last page has an empty cursor.
  auto newest = List(*a, "2...global", 100, false);
  ASSERT_TRUE(newest.Ok()) << newest.error.message;
  ASSERT_EQ(newest.value->messages.size(), 100u);
  EXPECT_EQ(json::parse(newest.value->messages.front().content)["content"], "m149");
  EXPECT_EQ(json::parse(newest.value->messages.back().content)["content"], "m50");
  ASSERT_FALSE(newest.value->next_cursor.empty());
  auto older = List(*a, "2...global", 100, false, newest.value->next_cursor);
  ASSERT_TRUE(older.Ok()) << older.error.message;
  ASSERT_EQ(older.value->messages.size(), 50u);
  EXPECT_EQ(json::parse(older.value->messages.front().content)["content"], "m49");
  EXPECT_TRUE(older.value->next_cursor.empty());
  // Listing forward starts from the oldest message, so m0 comes first.
  auto oldest = List(*a, "2...global", 2, true);
  ASSERT_TRUE(oldest.Ok());
  EXPECT_EQ(json::parse(oldest.value->messages.at(0).content)["content"], "m0");

  // A cursor that came from no earlier page is an error, not a silent return to the first page.
  auto bad = List(*a, "2...global", 10, false, "bm90IGEgY3Vyc29y");
  EXPECT_FALSE(bad.Ok());
  EXPECT_EQ(bad.error.code, 3);
}

// Counts letters, not bytes: this letter takes two bytes in UTF-8, so 250 letters are 500 bytes.
std::string PersianLetters(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "س";
  return text;
}

// The name becomes part of both the gtest name and the device id, so it must be unique and hold
// only letters, digits or underscores.
struct Refusal {
  const char* name;
  bool joined;
  std::string content;
};

class ChatRefusal : public ChatTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(ChatRefusal, TheSenderGetsAnErrorAndNobodyAMessage) {
  const Refusal& r = GetParam();
  auto a = Connect(std::string("chat-device-refused-") + r.name);
  ASSERT_TRUE(a);
  if (r.joined) ASSERT_TRUE(Join(*a).Ok());
  auto ack = Write(*a, "2...global", r.content);
  EXPECT_FALSE(ack.Ok());
  EXPECT_FALSE(ack.error.message.empty());
  // Listing goes through the client and not the socket, so it also works for the sender who never
  // joined. An empty list shows that the refused message was not kept.
  auto listed = List(*a, "2...global", 10, false);
  ASSERT_TRUE(listed.Ok());
  EXPECT_TRUE(listed.value->messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Sends, ChatRefusal,
    ::testing::Values(Refusal{"NotJoined", false, R"({"content":"hi"})"},
                      Refusal{"NotAnObject", true, "hi"},
                      Refusal{"TooLong", true, json{{"content", PersianLetters(251)}}.dump()}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// The other side of the TooLong case: 250 letters pass and 251 are refused, so the limit counts
// letters and not their 500 bytes.
TEST_F(ChatTest, TwoHundredFiftyPersianLettersPass) {
  auto a = Connect("chat-device-limit");
  ASSERT_TRUE(a);
  ASSERT_TRUE(Join(*a).Ok());
  EXPECT_TRUE(Write(*a, "2...global", json{{"content", PersianLetters(250)}}.dump()).Ok());
}

TEST_F(ChatTest, ARoomJoinNeedsAName) {
  auto a = Connect("chat-device-join");
  ASSERT_TRUE(a);
  // The refusal has to arrive through the callback with its code. Had JoinChat returned false,
  // Wait would have failed the test itself.
  auto joined = Join(*a, "");
  EXPECT_FALSE(joined.Ok());
  EXPECT_EQ(joined.error.code, 3);
}

}  // namespace
