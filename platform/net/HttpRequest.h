// One HTTP request as the clients describe it to the transfer layer.
#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace net {

// Put and Delete are for REST services such as the game server's API.
enum class HttpMethod { Get, Post, Put, Delete };

using HttpHeader = std::pair<std::string, std::string>;
using HttpHeaders = std::vector<HttpHeader>;
// Form fields in the order they are sent.
using FormFields = std::vector<std::pair<std::string, std::string>>;

// Zero means no limit.
using Timeout = std::chrono::milliseconds;

struct RequestOptions {
  Timeout timeout{0};
  HttpHeaders headers;
};

struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url;
  RequestOptions options;
  std::string body;
  // Sent as Content-Type unless a header of the options already names one.
  std::string contentType;
};

}  // namespace net
