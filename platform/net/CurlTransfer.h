// One blocking HTTP transfer on libcurl; the clients call it from their worker threads.
#pragma once

#include <functional>
#include <stop_token>
#include <string_view>

#include "net/HttpRequest.h"
#include "net/HttpResponse.h"

namespace net {

class CurlTransfer {
 public:
  // Receives the body piece by piece; false aborts the transfer.
  using BodySink = std::function<bool(std::string_view chunk)>;

  // Without a sink the body is collected in the response. A stop request ends the transfer with
  // HttpResult::Cancelled. Never throws for network faults.
  static HttpResponse Perform(const HttpRequest& request, std::stop_token stop,
                              const BodySink& sink = {});

  // The error text of a time-out, as the game's callers compare it.
  static constexpr std::string_view kTimeoutError = "Request timeout";
};

}  // namespace net
