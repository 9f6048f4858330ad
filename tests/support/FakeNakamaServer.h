// A small stand-in for the game server on loopback: an HTTP side (cpp-httplib) that records every
// request and answers from a table, and a realtime side (Boost.Beast) that records the upgrade
// target and the envelopes it receives and answers them as the test scripts. Also makes signed-
// looking session tokens with the claims a test wants.
#pragma once

#include <httplib.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "encoding/Base64.h"
#include "support/LoopbackWebSocketServer.h"

namespace testing_support {

// A token as the server signs them: header.claims.signature, base64url without padding.
inline std::string MakeSessionToken(const nlohmann::json& claims) {
  auto url = [](std::string text) {
    std::string coded = encoding::Base64Encode(text);
    for (char& c : coded) {
      if (c == '+') c = '-';
      if (c == '/') c = '_';
    }
    while (!coded.empty() && coded.back() == '=') coded.pop_back();
    return coded;
  };
  return url(R"({"alg":"HS256","typ":"JWT"})") + "." + url(claims.dump()) + ".c2lnbmF0dXJl";
}

struct SeenRequest {
  std::string method;
  std::string path;
  std::map<std::string, std::string> query;
  std::string authorization;
  std::string contentType;
  std::string body;
  // Every query parameter, repeated names included: by name, each name's values in order.
  std::vector<std::pair<std::string, std::string>> params;
};

struct CannedAnswer {
  int status = 200;
  std::string body = "{}";
};

class FakeNakamaHttp {
 public:
  FakeNakamaHttp() {
    auto handler = [this](const httplib::Request& request, httplib::Response& response) {
      SeenRequest seen{request.method, request.path, {}, request.get_header_value("Authorization"),
                       request.get_header_value("Content-Type"), request.body, {}};
      for (const auto& [name, value] : request.params) {
        seen.query[name] = value;
        seen.params.emplace_back(name, value);
      }
      CannedAnswer answer{404, R"({"error":"Not Found","code":5,"message":"Not Found"})"};
      {
        std::lock_guard lock(mutex_);
        seen_.push_back(seen);
        auto it = answers_.find(request.method + " " + request.path);
        if (it != answers_.end()) answer = it->second;
      }
      response.status = answer.status;
      response.set_content(answer.body, "application/json");
    };
    server_.Get(".*", handler);
    server_.Post(".*", handler);
    server_.Put(".*", handler);
    server_.Delete(".*", handler);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 5000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~FakeNakamaHttp() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }

  int Port() const { return port_; }

  // "POST /v2/rpc/name" -> the answer.
  void Answer(const std::string& methodAndPath, CannedAnswer answer) {
    std::lock_guard lock(mutex_);
    answers_[methodAndPath] = std::move(answer);
  }

  std::vector<SeenRequest> Seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::map<std::string, CannedAnswer> answers_;
  std::vector<SeenRequest> seen_;
};

// Serves one connection at a time on /ws: sends `greeting` envelopes after the handshake, then
// answers each received envelope with what `answer` returns (nothing for an empty list).
class FakeNakamaRealtime {
 public:
  using Answer = std::function<std::vector<std::string>(const nlohmann::json& envelope)>;

  explicit FakeNakamaRealtime(Answer answer = {}, std::vector<std::string> greeting = {})
      : answer_(std::move(answer)), greeting_(std::move(greeting)) {}

  int Port() const { return server_.Port(); }
  std::string Target() {
    std::lock_guard lock(mutex_);
    return target_;
  }
  std::vector<nlohmann::json> Received() {
    std::lock_guard lock(mutex_);
    return received_;
  }
  std::optional<int> CloseCode() {
    std::lock_guard lock(mutex_);
    return closeCode_;
  }

 private:
  void Session(LoopbackWebSocketServer::Stream& ws, const boost::beast::websocket::request_type& request) {
    namespace beast = boost::beast;
    namespace websocket = boost::beast::websocket;
    {
      std::lock_guard lock(mutex_);
      target_ = std::string(request.target());
    }
    beast::error_code ec;
    ws.text(true);
    for (const std::string& text : greeting_) ws.write(boost::asio::buffer(text), ec);
    for (;;) {
      beast::flat_buffer message;
      ws.read(message, ec);
      if (ec == websocket::error::closed) {
        std::lock_guard lock(mutex_);
        closeCode_ = ws.reason().code;
        return;
      }
      if (ec) return;
      const nlohmann::json envelope = nlohmann::json::parse(beast::buffers_to_string(message.data()), nullptr, false);
      {
        std::lock_guard lock(mutex_);
        received_.push_back(envelope);
      }
      if (answer_) {
        for (const std::string& text : answer_(envelope)) ws.write(boost::asio::buffer(text), ec);
      }
    }
  }

  Answer answer_;
  std::vector<std::string> greeting_;
  std::mutex mutex_;
  std::string target_;
  std::vector<nlohmann::json> received_;
  std::optional<int> closeCode_;
  // Last, so its thread stops before the members it records into go.
  LoopbackWebSocketServer server_{[this](auto& ws, const auto& request) { Session(ws, request); }};
};

}  // namespace testing_support
