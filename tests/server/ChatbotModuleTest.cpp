// The companion's server module as the game calls it: its status, the rule-based replies, the
// forwarding to a chat-completions endpoint (a local stub here) and the old accounts' hand-over.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

#include "ServerProcess.h"

namespace {

using nlohmann::json;
using servertest::ServerOptions;
using servertest::ServerProcess;
using servertest::TempDir;

// A copy of the shipped data folder as the server's files root, with some files replaced.
class FilesRoot {
 public:
  // Each replacement is written over the copied file of that name, or creates it if there is none,
  // so the source folder stays untouched. Names are relative to the data folder.
  explicit FilesRoot(const std::map<std::string, json>& replaced = {}) {
    std::filesystem::copy(servertest::SourceDir() / "server/data", dir_.path() / "data",
                          std::filesystem::copy_options::recursive);
    for (const auto& [name, value] : replaced) std::ofstream(dir_.path() / "data" / name) << value.dump();
  }
  // The folder that contains data, not data itself.
  std::string path() const { return dir_.path().string(); }

  // Changes one flag in the shipped document and leaves the rest as it is. It is static because
  // its result is an argument for building a FilesRoot.
  static json GameDataWithCompanion(bool active) {
    std::ifstream in(servertest::SourceDir() / "server/data/game_data.json");
    json doc = json::parse(in);
    doc["ChatBot"]["is_active"] = active;
    return doc;
  }

 private:
  TempDir dir_;
};

// The extra arguments follow the files root. The options hold only the path, so the FilesRoot has
// to stay alive for as long as the server runs.
ServerOptions WithFiles(const FilesRoot& root, std::vector<std::string> more = {}) {
  std::vector<std::string> args = {"--files-root", root.path()};
  args.insert(args.end(), more.begin(), more.end());
  return ServerOptions{false, false, args};
}

// Both helpers expect a successful answer with these fields present; they do no checking of their
// own.
std::string Reply(const json& answer) { return answer["data"]["reply_message"].get<std::string>(); }
std::string Mood(const json& answer) { return answer["data"]["reply_mode"].get<std::string>(); }

// Expected replies are read from the shipped rules rather than written into the tests, so
// rewording a template does not break them.
json Rules() {
  std::ifstream in(servertest::SourceDir() / "server/data/chatbot.json");
  return json::parse(in);
}

// The whole suite shares one server to save starting it for each test. Tests stay apart by signing
// in new players, since both the kept exchanges and the turn of the templates belong to a player.
class RuleCompanion : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new ServerProcess(ServerOptions{false, false, {}});
    ASSERT_TRUE(server_->running()) << server_->output();
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  // The counter separates players within a run and the process id separates runs, so a player
  // begins with no exchanges.
  static ServerProcess::SignedIn NewPlayer() {
    static int n = 0;
    return server_->SignIn("companion-player-" + std::to_string(++n) + "-" + std::to_string(::getpid()));
  }
  static json Send(const ServerProcess::SignedIn& p, const std::string& message) {
    return server_->Rpc(p.token, "send_chatbot_message_rpc", {{"message", message}});
  }
  static ServerProcess* server_;
};
ServerProcess* RuleCompanion::server_ = nullptr;

TEST_F(RuleCompanion, TheStatusIsActiveWithTheKeptExchanges) {
  const auto p = NewPlayer();
  const json fresh = server_->Rpc(p.token, "refresh_chat_status_rpc");
  EXPECT_EQ(fresh["success"], true);
  EXPECT_EQ(fresh["data"]["active"], true);
  EXPECT_TRUE(fresh["data"]["messages"].empty());
  const json sent = Send(p, "سلام");
  const json after = server_->Rpc(p.token, "refresh_chat_status_rpc");
  ASSERT_EQ(after["data"]["messages"].size(), 1u);
  EXPECT_EQ(after["data"]["messages"][0]["message"], "سلام");
  // The kept exchange must hold the very reply the player was given, not one chosen anew.
  EXPECT_EQ(after["data"]["messages"][0]["reply_message"], Reply(sent));
}

// Every case uses a new player, whose first reply in a mood is template 0. Reusing one player
// would move the second "glad" case on to the next template. The upper-case greeting shows that
// case is ignored, and the last message falls back to "common".
TEST_F(RuleCompanion, MessagesFindTheirMoodAndItsFirstTemplate) {
  const json rules = Rules();
  const struct {
    const char* message;
    const char* mood;
  } cases[] = {
      {"سلام", "glad"},
      {"امروز خیلی غمگینم", "worried"},
      {"یه جوک بامزه بگو", "laugh"},
      {"وای واقعا؟", "surprised"},
      {"چرا آسمون آبیه؟", "thinking"},
      {"HELLO there", "glad"},
      {"امروز رفتم بیرون", "common"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const json answer = Send(NewPlayer(), c.message);
    ASSERT_EQ(answer["success"], true) << answer.dump();
    EXPECT_EQ(Mood(answer), c.mood);
    EXPECT_EQ(Reply(answer), rules["templates"][c.mood][0]);
  }
}

TEST_F(RuleCompanion, AMoodsTemplatesAreTakenInTurn) {
  const json templates = Rules()["templates"]["glad"];
  const auto p = NewPlayer();
  // One round more than there are templates, to see the turn wrap: with three templates the
  // expected indexes are 0, 1, 2 and 0 again.
  for (size_t i = 0; i < templates.size() + 1; ++i) {
    EXPECT_EQ(Reply(Send(p, "سلام")), templates[i % templates.size()]) << i;
  }
}

TEST_F(RuleCompanion, AFortunePromptNamesItsSonnet) {
  const auto p = NewPlayer();
  // The same kind of prompt, once with Latin digits and once with Persian ones.
  for (const char* prompt : {" فال پلمور بگیر.عزل شماره 37 ", " فال پلمور بگیر.عزل شماره ۴۹۵ "}) {
    SCOPED_TRACE(prompt);
    const json answer = Send(p, prompt);
    EXPECT_EQ(Mood(answer), Rules()["fortune"]["mood"]);
    // Either way the reply must show Persian digits: 37 in the prompt is looked for as ۳۷, and ۴۹۵
    // stays as it is.
    const std::string number = std::string(prompt).find("37") != std::string::npos ? "۳۷" : "۴۹۵";
    EXPECT_NE(Reply(answer).find("شماره " + number), std::string::npos) << Reply(answer);
  }
}

TEST_F(RuleCompanion, EmptyBlankOrOverlongMessagesAreRefused) {
  const auto p = NewPlayer();
  // Empty, only spaces, one character over the limit, not a string, and no message at all: each
  // must give the same error code and not a failed call.
  for (const json& request : {json{{"message", ""}}, json{{"message", "   "}}, json{{"message", std::string(1001, 'a')}},
                              json{{"message", 5}}, json::object()}) {
    SCOPED_TRACE(request.dump());
    const json answer = server_->Rpc(p.token, "send_chatbot_message_rpc", request);
    EXPECT_EQ(answer["success"], false);
    EXPECT_EQ(answer["error"]["code"], 1);
  }
  // Exactly 1000 characters still pass, which puts the limit between 1000 and 1001. It also shows
  // that the refusals before it did not block the player.
  EXPECT_EQ(Send(p, std::string(1000, 'a'))["success"], true);
}

TEST_F(RuleCompanion, OnlyTheLastTwentyExchangesAreKeptWhereNoClientReachesThem) {
  const auto p = NewPlayer();
  // Of 23 exchanges the oldest three drop out, leaving messages 4 to 23 with the oldest first.
  for (int i = 1; i <= 23; ++i) ASSERT_EQ(Send(p, "پیام " + std::to_string(i))["success"], true);
  const json messages = server_->Rpc(p.token, "refresh_chat_status_rpc")["data"]["messages"];
  ASSERT_EQ(messages.size(), 20u);
  EXPECT_EQ(messages.front()["message"], "پیام 4");
  EXPECT_EQ(messages.back()["message"], "پیام 23");

  auto c = server_->Client();
  // The player asks for the object as its owner and still gets nothing, although the history
  // exists.
  const json read = {{"object_ids", {{{"collection", "chatbot"}, {"key", "history"}, {"user_id", p.userId}}}}};
  const auto res = c.Post("/v2/storage", ServerProcess::Bearer(p.token), read.dump(), "application/json");
  ASSERT_TRUE(res);
  EXPECT_TRUE(json::parse(res->body)["objects"].empty()) << res->body;
  // This write would empty the history if it were accepted. The status shows the refusal, and the
  // final count of 20 shows that nothing changed.
  const json write = {{"objects", {{{"collection", "chatbot"}, {"key", "history"}, {"value", R"({"exchanges":[]})"}}}}};
  const auto put = c.Put("/v2/storage", ServerProcess::Bearer(p.token), write.dump(), "application/json");
  ASSERT_TRUE(put);
  EXPECT_NE(put->status, 200);
  EXPECT_EQ(server_->Rpc(p.token, "refresh_chat_status_rpc")["data"]["messages"].size(), 20u);
}

TEST(InactiveCompanion, RefusesItsStatusAndItsReplies) {
  // The flag comes from the data files, so this test needs a server of its own. The root is
  // declared first so that it outlives that server.
  const FilesRoot root({{"game_data.json", FilesRoot::GameDataWithCompanion(false)}});
  ServerProcess server(WithFiles(root));
  ASSERT_TRUE(server.running()) << server.output();
  const auto p = server.SignIn("inactive-companion-device");
  EXPECT_EQ(server.Rpc(p.token, "refresh_chat_status_rpc")["success"], false);
  EXPECT_EQ(server.Rpc(p.token, "send_chatbot_message_rpc", {{"message", "سلام"}})["success"], false);
}

// --- forwarding to a chat-completions endpoint ---

// An OpenAI-compatible endpoint on loopback: keeps what it was sent and answers as told.
class CompletionsStub {
 public:
  // Answer sends content_ as the assistant's message, Fail sends status 500, and Stall holds the
  // request for longer than the server under test is set to wait.
  enum class Mode { Answer, Fail, Stall };

  CompletionsStub() {
    // Runs on a thread of the HTTP server, while the test thread calls Set and reads the records,
    // hence the mutex.
    server_.Post("/v1/chat/completions", [this](const httplib::Request& req, httplib::Response& res) {
      Mode mode;
      {
        // The lock ends with this block. Held any longer, it would deadlock with the Stall branch,
        // which locks the same mutex again.
        std::lock_guard lock(mutex_);
        // With exceptions turned off, a body that is not JSON is recorded as a discarded value
        // instead of throwing inside the handler.
        bodies_.push_back(json::parse(req.body, nullptr, false));
        authorizations_.push_back(req.get_header_value("Authorization"));
        mode = mode_;
      }
      if (mode == Mode::Stall) {
        std::unique_lock lock(mutex_);
        // Waiting gives the mutex up, so the test can still use the stub meanwhile. The wait ends
        // after ten seconds or as soon as the destructor sets stopping_.
        released_.wait_for(lock, std::chrono::seconds(10), [this] { return stopping_; });
        return;
      }
      if (mode == Mode::Fail) {
        res.status = 500;
        res.set_content(R"({"error":"overloaded"})", "application/json");
        return;
      }
      const json answer = {{"choices", {{{"index", 0}, {"message", {{"role", "assistant"}, {"content", content_}}}}}}};
      res.set_content(answer.dump(), "application/json");
    });
    // Binding happens here and not on the thread, so port_ is known before Url() can be called.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Waits for the listener, for about five seconds at least before giving up, so the first
    // request does not come too early.
    for (int i = 0; i < 5000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The order matters: a stalled handler is released first, then the listener is stopped, then its
  // thread is joined. Without the release, the join could last until the handler's ten seconds ran
  // out.
  ~CompletionsStub() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    released_.notify_all();
    server_.stop();
    thread_.join();
  }

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/v1/chat/completions"; }
  void Set(Mode mode, std::string content = {}) {
    std::lock_guard lock(mutex_);
    mode_ = mode;
    content_ = std::move(content);
  }
  // Returns a copy made under the lock, so the test can walk through it while further requests are
  // being recorded.
  std::vector<json> Bodies() {
    std::lock_guard lock(mutex_);
    return bodies_;
  }
  std::vector<std::string> Authorizations() {
    std::lock_guard lock(mutex_);
    return authorizations_;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = -1;
  std::mutex mutex_;
  std::condition_variable released_;
  bool stopping_ = false;
  Mode mode_ = Mode::Answer;
  std::string content_;
  std::vector<json> bodies_;
  std::vector<std::string> authorizations_;
};

class ForwardingCompanion : public ::testing::Test {
 protected:
  static constexpr const char* kKey = "sk-local-stub-key-7731";

  // The settings file has to be complete before the server starts with it. The stream is a
  // temporary, so the file is flushed and closed at the end of its statement. The 700 ms timeout
  // is far below the stub's ten-second stall.
  void SetUp() override {
    std::ofstream(env_.path() / "runtime.env") << "# the companion's endpoint\n"
                                               << "chatbot_completions_url=" << stub_.Url() << "\n"
                                               << "chatbot_model=stub-model\n\n"
                                               << "chatbot_api_key=" << kKey << "\n"
                                               << "chatbot_timeout_ms=700\n";
    server_ = std::make_unique<ServerProcess>(
        WithFiles(root_, {"--runtime-env-file", (env_.path() / "runtime.env").string()}));
    ASSERT_TRUE(server_->running()) << server_->output();
    player_ = server_->SignIn("forwarding-device-" + std::to_string(::getpid()));
  }
  json Send(const std::string& message) {
    return server_->Rpc(player_.token, "send_chatbot_message_rpc", {{"message", message}});
  }

  // Members are destroyed in reverse order, so the server goes before the stub, the settings
  // folder and the data files it uses.
  CompletionsStub stub_;
  TempDir env_;
  FilesRoot root_;
  std::unique_ptr<ServerProcess> server_;
  ServerProcess::SignedIn player_;
};

TEST_F(ForwardingCompanion, TheEndpointGetsThePromptTheKeptExchangesAndTheKey) {
  // The content is itself JSON text, which the server must unpack into the reply and its mood.
  stub_.Set(CompletionsStub::Mode::Answer, R"({"reply_message":"سلام! چه خبر؟","reply_mode":"laugh"})");
  const json first = Send("سلام");
  EXPECT_EQ(Reply(first), "سلام! چه خبر؟");
  EXPECT_EQ(Mood(first), "laugh");
  ASSERT_EQ(Send("خوبی؟")["success"], true);

  const std::vector<json> bodies = stub_.Bodies();
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(bodies[0]["model"], "stub-model");
  // The second request holds four messages: the system prompt, the first exchange as a user and an
  // assistant turn, and the new message. The assistant turn carries only the reply text, not the
  // JSON it came in.
  const json& messages = bodies[1]["messages"];
  ASSERT_EQ(messages.size(), 4u) << messages.dump();
  EXPECT_EQ(messages[0]["role"], "system");
  EXPECT_NE(messages[0]["content"].get<std::string>().find("reply_mode"), std::string::npos);
  EXPECT_EQ(messages[1], json({{"role", "user"}, {"content", "سلام"}}));
  EXPECT_EQ(messages[2], json({{"role", "assistant"}, {"content", "سلام! چه خبر؟"}}));
  EXPECT_EQ(messages[3], json({{"role", "user"}, {"content", "خوبی؟"}}));
  for (const std::string& header : stub_.Authorizations()) EXPECT_EQ(header, std::string("Bearer ") + kKey);
  EXPECT_EQ(server_->output().find(kKey), std::string::npos) << "the key reached the log";
}

TEST_F(ForwardingCompanion, PlainContentIsTheReplyWithItsMoodFromTheKeywords) {
  stub_.Set(CompletionsStub::Mode::Answer, "متاسفم که ناراحتی");
  const json answer = Send("امروز بد بود");
  EXPECT_EQ(Reply(answer), "متاسفم که ناراحتی");
  // The stub named no mood, so this one was worked out by the server.
  EXPECT_EQ(Mood(answer), "worried");
}

TEST_F(ForwardingCompanion, AFailingOrStalledEndpointLeavesTheRuleBasedReplyAndOneLogLine) {
  const json glad = Rules()["templates"]["glad"];
  const struct {
    CompletionsStub::Mode mode;
    const char* content;
  } cases[] = {{CompletionsStub::Mode::Fail, ""}, {CompletionsStub::Mode::Stall, ""},
               {CompletionsStub::Mode::Answer, "   "}};
  // All cases use one player, so the fallback replies continue through the glad templates: 0, then
  // 1, then 2, wrapping if there are fewer.
  size_t turn = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    stub_.Set(c.mode, c.content);
    // The output only grows, so cutting off what was there before leaves the text this one message
    // added.
    const std::string before = server_->output();
    const json answer = Send("سلام");
    ASSERT_EQ(answer["success"], true) << answer.dump();
    EXPECT_EQ(Reply(answer), glad[turn++ % glad.size()]);
    EXPECT_EQ(Mood(answer), "glad");
    const std::string added = server_->output().substr(before.size());
    size_t lines = 0;
    // Counts how often the phrase occurs, going on one character after each find. One failed
    // attempt must log it exactly once.
    for (size_t at = added.find("completions endpoint"); at != std::string::npos;
         at = added.find("completions endpoint", at + 1)) {
      ++lines;
    }
    EXPECT_EQ(lines, 1u) << added;
  }
  EXPECT_EQ(server_->output().find(kKey), std::string::npos) << "the key reached the log";
}

// A settings file the server cannot read stops it at once, naming the line but not its text.
TEST(RuntimeEnvFile, AMalformedLineStopsTheServerWithoutShowingItsValue) {
  TempDir dir;
  const std::filesystem::path env = dir.path() / "bad.env";
  std::ofstream(env) << "# fine\nchatbot_model=m\nsk-secret-line-without-a-key\n";
  // popen runs this through a shell, hence the quotes around the paths. Standard error is merged
  // in because popen reads standard output alone.
  const std::string command = std::string("'") + GM_SERVER_BINARY + "' --port 0 --data-dir '" +
                              (dir.path() / "data").string() + "' --runtime-env-file '" + env.string() +
                              "' 2>&1";
  FILE* out = popen(command.c_str(), "r");
  ASSERT_NE(out, nullptr);
  // Reading goes on until the output closes, which happens when the server exits; only then does
  // pclose collect its status.
  std::string printed;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, out) != nullptr) printed += buffer;
  const int status = pclose(out);
  EXPECT_EQ(WEXITSTATUS(status), 2) << printed;
  EXPECT_NE(printed.find("bad.env:3: expects KEY=VALUE"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("sk-secret"), std::string::npos) << printed;
}

// --- the old companion accounts ---

class CompanionMigration : public ::testing::Test {
 protected:
  // Account 426 has two devices and one exchange, and account 0 has one device and no history. The
  // files must be in place before the server starts, so root_ is declared ahead of server_. Each
  // test gets its own pair, so a move in one does not show in another.
  CompanionMigration()
      : root_({{"chatbot_legacy.json",
                {{"accounts",
                  {{{"user_id", 426},
                    {"device_ids", {"old-phone-426", "old-tablet-426"}},
                    {"history", {{{"message", "قصه بگو"}, {"reply_message", "یکی بود یکی نبود"}, {"reply_mode", "glad"}}}}},
                   {{"user_id", 0}, {"device_ids", {"old-phone-0"}}, {"history", json::array()}}}}}}}),
        server_(WithFiles(root_)) {}

  // The id is taken as JSON so that tests can also send null.
  json Migrate(const ServerProcess::SignedIn& p, const json& id) {
    return server_.Rpc(p.token, "migrate_chat_bot_rpc", {{"user_id", id}});
  }
  json Messages(const ServerProcess::SignedIn& p) {
    return server_.Rpc(p.token, "refresh_chat_status_rpc")["data"]["messages"];
  }

  FilesRoot root_;
  ServerProcess server_;
};

TEST_F(CompanionMigration, TheOwningDeviceMovesTheHistoryOnce) {
  ASSERT_TRUE(server_.running()) << server_.output();
  // The tablet is the second device listed, so ownership is not tied to the first one.
  const auto owner = server_.SignIn("old-tablet-426");
  const json moved = Migrate(owner, "426");
  EXPECT_EQ(moved["success"], true) << moved.dump();
  json messages = Messages(owner);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0]["reply_message"], "یکی بود یکی نبود");

  // Asking again (a lost answer) moves nothing twice.
  EXPECT_EQ(Migrate(owner, "426")["success"], true);
  EXPECT_EQ(Messages(owner).size(), 1u);
}

TEST_F(CompanionMigration, AnotherDevicesOrAnAlreadyMovedAccountIsRefused) {
  ASSERT_TRUE(server_.running()) << server_.output();
  const auto stranger = server_.SignIn("stranger-device-1");
  const json refused = Migrate(stranger, "426");
  EXPECT_EQ(refused["success"], false);
  EXPECT_TRUE(Messages(stranger).empty());

  // The owner still gets the history afterwards: the refusal kept it.
  const auto owner = server_.SignIn("old-phone-426");
  EXPECT_EQ(Migrate(owner, "426")["success"], true);
  EXPECT_EQ(Messages(owner).size(), 1u);

  // Another of its old devices, on an account of its own, cannot move it a second time.
  const auto tablet = server_.SignIn("old-tablet-426");
  // Two old devices of one account sign in here as two separate accounts, so the first to ask gets
  // the history and the second is refused.
  ASSERT_NE(tablet.userId, owner.userId);
  EXPECT_EQ(Migrate(tablet, "426")["success"], false);
  EXPECT_TRUE(Messages(tablet).empty());
}

TEST_F(CompanionMigration, UnknownIdsMoveNothingAndMalformedOnesAreRefused) {
  ASSERT_TRUE(server_.running()) << server_.output();
  const auto p = server_.SignIn("old-phone-0");
  const json unknown = Migrate(p, "9999");
  // An id with no old account counts as success, and so does account 0 with its empty history:
  // there is nothing to move in either case.
  EXPECT_EQ(unknown["success"], true);
  EXPECT_TRUE(Messages(p).empty());
  EXPECT_EQ(Migrate(p, "0")["success"], true);
  // A negative number, digits followed by a letter, an empty text and null are not ids, so they
  // give an error, unlike the well-formed but unknown 9999.
  for (const json& bad : {json("-5"), json("12a"), json(""), json(nullptr)}) {
    SCOPED_TRACE(bad.dump());
    const json answer = Migrate(p, bad);
    EXPECT_EQ(answer["success"], false);
    EXPECT_EQ(answer["error"]["code"], 1);
  }
}

}  // namespace
