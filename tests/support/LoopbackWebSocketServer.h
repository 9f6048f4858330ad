// A WebSocket server on loopback for tests: serves one connection at a time on its own thread,
// reads the upgrade request, accepts it and hands the open stream to the session callback.
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <utility>

namespace testing_support {

class LoopbackWebSocketServer {
 public:
  using Stream = boost::beast::websocket::stream<boost::asio::ip::tcp::socket>;
  using Session = std::function<void(Stream& ws, const boost::beast::websocket::request_type& request)>;

  explicit LoopbackWebSocketServer(Session session)
      : session_(std::move(session)),
        acceptor_(io_, boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0)) {
    port_ = acceptor_.local_endpoint().port();
    thread_ = std::thread([this] { Serve(); });
  }
  ~LoopbackWebSocketServer() {
    stopping_ = true;
    // Wake the blocking accept with a connection of our own.
    boost::beast::error_code ec;
    boost::asio::ip::tcp::socket poke(io_);
    poke.connect(boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port_), ec);
    thread_.join();
  }
  LoopbackWebSocketServer(const LoopbackWebSocketServer&) = delete;
  LoopbackWebSocketServer& operator=(const LoopbackWebSocketServer&) = delete;

  int Port() const { return port_; }
  std::string Url(const std::string& path = "/ws") const {
    return "ws://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  void Serve() {
    while (!stopping_) {
      boost::asio::ip::tcp::socket socket(io_);
      boost::beast::error_code ec;
      acceptor_.accept(socket, ec);
      if (ec || stopping_) return;
      boost::beast::flat_buffer buffer;
      boost::beast::websocket::request_type request;
      boost::beast::http::read(socket, buffer, request, ec);
      if (ec) continue;
      Stream ws(std::move(socket));
      ws.accept(request, ec);
      if (ec) continue;
      session_(ws, request);
    }
  }

  Session session_;
  boost::asio::io_context io_;
  boost::asio::ip::tcp::acceptor acceptor_;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace testing_support
