// A WebSocket client (ws:// and wss://) with its own reader thread; events come back through
// the poster. One connection per object: reconnecting means a new client.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "net/HttpRequest.h"
#include "net/Poster.h"

namespace net {

enum class WebSocketState { Idle, Connecting, Open, Closing, Closed };

struct WebSocketClose {
  int code = 1006;  // 1006: the connection ended without a close frame
  std::string reason;
};

// Run through the poster, in this order: onOpen, onMessage..., then onClose exactly once; a
// failure (connect, handshake, read or write error, dropped connection) sends onError just before
// that onClose. A poster that runs its function at once delivers on the reader thread.
struct WebSocketHandlers {
  std::function<void()> onOpen;
  std::function<void(const std::string& message)> onMessage;
  std::function<void(const std::string& error)> onError;
  std::function<void(const WebSocketClose& close)> onClose;
};

struct WebSocketConnectOptions {
  HttpHeaders headers;  // added to the upgrade request
  FormFields query;     // appended to the URL, percent-encoded
  Timeout timeout{10000};  // for connecting and for each handshake; 0 = none
};

class WebSocketClient {
 public:
  explicit WebSocketClient(Poster poster = MainThreadPoster());
  // Drops the connection without a close handshake and joins the reader thread; events not yet
  // run are skipped. Call on the thread that drains the poster's queue.
  ~WebSocketClient();
  WebSocketClient(const WebSocketClient&) = delete;
  WebSocketClient& operator=(const WebSocketClient&) = delete;

  // False (and no events) for a URL that is not ws:// or wss://, a header with a line break, or
  // a client that was already used.
  bool Connect(const std::string& url, const WebSocketConnectOptions& options,
               WebSocketHandlers handlers);

  // Queued in order; false unless the connection is open.
  bool SendText(std::string text);

  // Starts the close handshake (or abandons a connect in progress); onClose follows.
  void Close(int code = 1000, std::string reason = {});

  WebSocketState State() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace net
