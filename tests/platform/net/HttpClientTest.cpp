// HttpClient against a loopback cpp-httplib server: answers, errors and delivery on the queue.
#include "net/HttpClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "NetTestSupport.h"

namespace {

using namespace std::chrono_literals;
using nettest::LoopbackServer;
using nettest::ScratchFolder;
using nettest::TestQueue;

// Every byte from 0 to 255 once, in order. The zero byte comes first, so code that treated a body
// as a C string would see it as empty, and line-end conversion would show as well.
std::string AllByteValues() {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  return bytes;
}

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& r = server.Routes();
    r.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
      res.set_header("X-Reply", "yes");
      // The token header is echoed in the body, which lets a test see from the answer that its
      // request header arrived.
      res.set_content("سلام " + req.get_header_value("X-Token"), "text/plain; charset=utf-8");
    });
    r.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(AllByteValues(), "application/octet-stream");
    });
    r.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("/hello");
    });
    r.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such thing", "text/plain");
    });
    r.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      server.HoldUntilReleased();
      res.set_content("late", "text/plain");
    });
    r.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
      // Handlers run on the server's threads while the test reads these fields on its own, so both
      // sides take the lock.
      std::lock_guard lock(seenMutex);
      seenContentType = req.get_header_value("Content-Type");
      // httplib fills params from a URL-encoded body, so these are the fields as a server decodes
      // them, not the raw text.
      seenParams = req.params;
      seenBody = req.body;
      res.set_content("success", "text/plain");
    });
    auto echoMethod = [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.method + ":" + req.body, "text/plain");
    };
    r.Get("/echo", echoMethod);
    r.Post("/echo", echoMethod);
    r.Put("/echo", echoMethod);
    r.Delete("/echo", echoMethod);
    server.Start();
  }

  // Starts one request through start, which must pass the given callback on to the client, and
  // drains the queue until the callback has run. The result is empty if no answer came, so callers
  // assert on it before reading it.
  std::optional<net::HttpResponse> RunToEnd(const std::function<void(net::HttpClient::Callback)>& start) {
    std::optional<net::HttpResponse> got;
    start([&got](const net::HttpResponse& r) { got = r; });
    queue.DrainUntil([&] { return got.has_value(); });
    return got;
  }

  TestQueue queue;
  LoopbackServer server;
  // Guards the three seen fields below.
  std::mutex seenMutex;
  std::string seenContentType;
  std::string seenBody;
  httplib::Params seenParams;
};

struct GetCase {
  const char* path;
  net::HttpResult result;
  long status;
  std::string body;
};

TEST_F(HttpClientTest, GetAnswersCarryStatusBodyAndHeaders) {
  // "/moved" shows that redirects are followed: the caller gets 200 and the text of "/hello", not
  // the redirect itself, and "abc" in that text shows that the request header was sent again to
  // the new address. "/missing" keeps its body although it counts as a failure.
  const GetCase cases[] = {
      {"/hello", net::HttpResult::Success, 200, "سلام abc"},
      {"/bytes", net::HttpResult::Success, 200, AllByteValues()},
      {"/moved", net::HttpResult::Success, 200, "سلام abc"},
      {"/missing", net::HttpResult::ProtocolError, 404, "no such thing"},
  };
  net::HttpClient client(queue.Poster());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    net::RequestOptions options;
    options.headers = {{"X-Token", "abc"}};
    auto got = RunToEnd([&](auto done) { client.Get(server.Url(c.path), options, done); });
    ASSERT_TRUE(got);
    EXPECT_EQ(got->result, c.result);
    EXPECT_EQ(got->status, c.status);
    EXPECT_EQ(got->body, c.body);
    if (c.result == net::HttpResult::Success) {
      EXPECT_EQ(got->error, "");
    }
  }
}

TEST_F(HttpClientTest, ResponseHeadersAreFoundWithoutCase) {
  net::HttpClient client(queue.Poster());
  auto got = RunToEnd([&](auto done) { client.Get(server.Url("/hello"), {}, done); });
  ASSERT_TRUE(got);
  EXPECT_EQ(got->Header("x-reply"), "yes");
  // An absent header reads as "", so it looks the same as one sent empty.
  EXPECT_EQ(got->Header("X-Absent"), "");
}

TEST_F(HttpClientTest, ErrorStatusNamesTheStatusLine) {
  net::HttpClient client(queue.Poster());
  auto got = RunToEnd([&](auto done) { client.Get(server.Url("/missing"), {}, done); });
  ASSERT_TRUE(got);
  EXPECT_FALSE(got->Ok());
  // rfind with position 0 matches at the start or not at all, making this a starts-with check. The
  // reason phrase after the number is left open.
  EXPECT_EQ(got->error.rfind("HTTP/1.1 404", 0), 0u) << got->error;
}

TEST_F(HttpClientTest, TimeoutIsDeliveredOnlyWhenTheMainThreadDrains) {
  net::HttpClient client(queue.Poster());
  std::optional<net::HttpResponse> got;
  net::RequestOptions options;
  options.timeout = 200ms;
  client.Get(server.Url("/slow"), options, [&](const net::HttpResponse& r) { got = r; });

  // Waits until the result has been posted but does not run it, which gives the next line a moment
  // where the request is finished and the callback has not been called.
  ASSERT_TRUE(queue.WaitForPending(1));
  EXPECT_FALSE(got.has_value());  // finished on a worker, but not yet handed over
  queue.Drain();
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->result, net::HttpResult::Timeout);
  EXPECT_EQ(got->error, "Request timeout");
  EXPECT_EQ(got->body, "");
}

TEST_F(HttpClientTest, AwaitableAnswersAreReadyOnlyWhenTheMainThreadDrains) {
  net::HttpClient client(queue.Poster());
  // Limits "/slow" alone; the other three requests are answered at once and use the default
  // options.
  net::RequestOptions quick;
  quick.timeout = 200ms;
  const ScratchFolder scratch;
  const auto target = scratch.Path() / "AB" / "bytes.ab";
  std::shared_future<net::HttpResponse> answers[] = {
      client.GetAsync(server.Url("/slow"), quick),
      client.GetAsync(server.Url("/missing"), {}),
      client.PostFormAsync(server.Url("/form"), {{"data", "x"}}, {}),
      client.DownloadToFileAsync(server.Url("/bytes"), target, {}),
  };
  ASSERT_TRUE(queue.WaitForPending(4));
  // Waiting for zero seconds just polls. A get() here would block for good, since this same thread
  // has to drain the queue that makes the answers ready.
  for (const auto& answer : answers) {
    EXPECT_NE(answer.wait_for(0s), std::future_status::ready);
  }
  queue.Drain();
  EXPECT_EQ(answers[0].get().error, "Request timeout");
  // The answers are shared futures, so get() may be called again for the failure message.
  EXPECT_EQ(answers[1].get().error.rfind("HTTP/1.1 404", 0), 0u) << answers[1].get().error;
  EXPECT_EQ(answers[2].get().body, "success");
  EXPECT_TRUE(answers[3].get().Ok());
  std::ifstream in(target, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), AllByteValues());
}

TEST_F(HttpClientTest, FormFieldsArriveDecodedAsSent) {
  // Most values would arrive changed if sent unencoded: "a&b=c" would split into two fields, the
  // plus in "1+1 = 2" would turn into a space, and "%41%" would be read as "A%". The empty value
  // must arrive as a field of its own and not be dropped.
  const net::FormFields fields = {
      {"data", "GildmereAnalyticsAndroid|name with spaces"},
      {"amp", "a&b=c"},
      {"plus", "1+1 = 2"},
      {"persian", "سلام دنیا"},
      {"lines", "one\ntwo\r\n"},
      {"percent", "%41%"},
      {"empty", ""},
      {"key with space", "v"},
  };
  net::HttpClient client(queue.Poster());
  auto got = RunToEnd([&](auto done) { client.PostForm(server.Url("/form"), fields, {}, done); });
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->Ok()) << got->error;
  EXPECT_EQ(got->body, "success");

  std::lock_guard lock(seenMutex);
  EXPECT_EQ(seenContentType, "application/x-www-form-urlencoded");
  // Comparing the counts catches a field that was split or added, which looking up the expected
  // names alone would miss.
  ASSERT_EQ(seenParams.size(), fields.size());
  for (const auto& [name, value] : fields) {
    SCOPED_TRACE(name);
    auto it = seenParams.find(name);
    ASSERT_NE(it, seenParams.end());
    EXPECT_EQ(it->second, value);
  }
}

TEST_F(HttpClientTest, JsonPostSendsTheTextAsJson) {
  net::HttpClient client(queue.Poster());
  const std::string json = R"({"userId":"7","otp":"1234"})";
  auto got = RunToEnd([&](auto done) { client.PostJson(server.Url("/form"), json, {}, done); });
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->Ok());
  std::lock_guard lock(seenMutex);
  EXPECT_EQ(seenContentType, "application/json");
  EXPECT_EQ(seenBody, json);
}

// The caller's header is in lower case, so the client has to compare names without case to see
// that a content type is already set and hold back its own "application/json".
TEST_F(HttpClientTest, OwnContentTypeHeaderWins) {
  net::HttpClient client(queue.Poster());
  net::RequestOptions options;
  options.headers = {{"content-type", "application/json; charset=utf-8"}};
  auto got = RunToEnd([&](auto done) { client.PostJson(server.Url("/form"), "{}", options, done); });
  ASSERT_TRUE(got);
  std::lock_guard lock(seenMutex);
  EXPECT_EQ(seenContentType, "application/json; charset=utf-8");
}

// The echo answers with the method, a colon and the body. GET drops the body it was given, so
// "ignored" comes back as "GET:", while DELETE works both without a body and with one.
TEST_F(HttpClientTest, EveryMethodArrivesWithItsBody) {
  struct Case {
    net::HttpMethod method;
    std::string body;
    std::string seen;
  };
  const Case cases[] = {
      {net::HttpMethod::Get, "ignored", "GET:"},
      {net::HttpMethod::Post, "p", "POST:p"},
      {net::HttpMethod::Put, R"({"objects":[]})", R"(PUT:{"objects":[]})"},
      {net::HttpMethod::Delete, "", "DELETE:"},
      {net::HttpMethod::Delete, "ids", "DELETE:ids"},
  };
  net::HttpClient client(queue.Poster());
  for (const auto& c : cases) {
    net::HttpRequest request;
    request.method = c.method;
    request.url = server.Url("/echo");
    request.body = c.body;
    auto got = RunToEnd([&](auto done) { client.Send(request, done); });
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->Ok()) << got->error;
    EXPECT_EQ(got->body, c.seen);
  }
}

// Starting and stopping a server yields a port with no listener. Status 0 tells this apart from an
// HTTP error, where a server did answer.
TEST_F(HttpClientTest, RefusedConnectionIsAnError) {
  LoopbackServer closed;
  closed.Start();
  const std::string url = closed.Url("/hello");
  closed.Stop();

  net::HttpClient client(queue.Poster());
  auto got = RunToEnd([&](auto done) { client.Get(url, {}, done); });
  ASSERT_TRUE(got);
  EXPECT_EQ(got->result, net::HttpResult::ConnectionError);
  EXPECT_EQ(got->status, 0);
  EXPECT_FALSE(got->error.empty());
}

// A line break in a header value or in the address would end the line and begin a header of its
// own, such as X-Injected. A colon in a name would move the point where the value starts. An empty
// name and an empty address are refused too. The refusal comes through the callback like any other
// result, so callers need no second error path.
TEST_F(HttpClientTest, BadRequestsAreRefusedBeforeSending) {
  const std::pair<std::string, net::HttpHeaders> cases[] = {
      {server.Url("/hello"), {{"X-Evil", "a\r\nX-Injected: 1"}}},
      {server.Url("/hello"), {{"Bad:Name", "v"}}},
      {server.Url("/hello"), {{"", "v"}}},
      {"", {}},
      {server.Url("/hello\r\nX: y"), {}},
  };
  net::HttpClient client(queue.Poster());
  for (const auto& c : cases) {
    net::RequestOptions options;
    options.headers = c.second;
    auto got = RunToEnd([&](auto done) { client.Get(c.first, options, done); });
    ASSERT_TRUE(got);
    EXPECT_EQ(got->result, net::HttpResult::InvalidRequest);
  }
}

TEST_F(HttpClientTest, OtherSchemesAreNotFetched) {
  net::HttpClient client(queue.Poster());
  auto got = RunToEnd([&](auto done) { client.Get("file:///etc/hostname", {}, done); });
  ASSERT_TRUE(got);
  // Another scheme is reported as a failed connection, not as an invalid request. The empty body
  // shows that the local file was not read.
  EXPECT_EQ(got->result, net::HttpResult::ConnectionError);
  EXPECT_EQ(got->body, "");
}

// Covers both states a request can be in when its client goes: the first has finished and its
// result sits in the queue, the second is still held by the server. Neither callback may run
// afterwards, since it could refer to things that are already gone.
TEST_F(HttpClientTest, DestroyedClientRunsNoLateCallback) {
  int calls = 0;
  {
    net::HttpClient client(queue.Poster());
    client.Get(server.Url("/hello"), {}, [&](const net::HttpResponse&) { ++calls; });
    ASSERT_TRUE(queue.WaitForPending(1));
    // A transfer still running when the client goes is stopped, not waited for.
    client.Get(server.Url("/slow"), {}, [&](const net::HttpResponse&) { ++calls; });
  }
  // The queue outlives the client, so this drain meets whatever the first request posted and must
  // pass over its callback.
  queue.Drain();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(queue.Pending(), 0u);
}

TEST_F(HttpClientTest, WorkersAreBoundedAndEveryRequestCompletes) {
  LoopbackServer busy;
  std::atomic<int> inFlight{0};
  std::atomic<int> mostAtOnce{0};
  busy.Routes().Get("/work", [&](const httplib::Request&, httplib::Response& res) {
    const int now = ++inFlight;
    // Raises the maximum without a lock. A failed exchange loads the current maximum into seen, so
    // the loop ends once this thread has stored its count or another has stored one at least as
    // high. With 1 stored and now at 2, it writes 2; with 2 already stored, it does nothing.
    int seen = mostAtOnce.load();
    while (now > seen && !mostAtOnce.compare_exchange_weak(seen, now)) {
    }
    // Holds each request long enough to overlap with others; without it, too many workers could go
    // unnoticed.
    std::this_thread::sleep_for(20ms);
    --inFlight;
    res.set_content("ok", "text/plain");
  });
  busy.Start();

  constexpr int kRequests = 12;
  // A plain int is enough because the callbacks run inside DrainUntil on this thread. It counts
  // successes, so a single failed request keeps it below 12 and the drain fails.
  int done = 0;
  {
    // The second argument limits the workers to 2, so the 12 requests have to queue up behind
    // them.
    net::HttpClient client(queue.Poster(), 2);
    for (int i = 0; i < kRequests; ++i) {
      client.Get(busy.Url("/work"), {}, [&](const net::HttpResponse& r) { done += r.Ok() ? 1 : 0; });
    }
    ASSERT_TRUE(queue.DrainUntil([&] { return done == kRequests; }));
  }
  // An upper bound and not an equality, since the timing may never bring two requests together.
  EXPECT_LE(mostAtOnce.load(), 2);
}

}  // namespace

namespace {

TEST(HttpClientDefaults, ResultsGoToTheEngineMainThreadQueue) {
  nettest::LoopbackServer server;
  server.Routes().Get("/ok", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("ok", "text/plain");
  });
  server.Start();
  auto& main = engine::MainThreadQueue::Main();
  // This queue is shared by the whole process, so anything left from earlier is run before the
  // test begins.
  main.Drain();
  std::optional<net::HttpResponse> got;
  // Built without a poster, which is the case under test: the results must then reach the main
  // queue by themselves.
  net::HttpClient client;
  client.Get(server.Url("/ok"), {}, [&](const net::HttpResponse& r) { got = r; });
  // Gives up after 5000 rounds of 2 ms, about ten seconds, so a result sent elsewhere fails the
  // assertion below and does not hang the test.
  for (int i = 0; i < 5000 && !got; ++i) {
    main.Drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(got);
  EXPECT_EQ(got->body, "ok");
}

}  // namespace
