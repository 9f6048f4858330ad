// What the HTTP routes, the realtime socket and the listeners share: the request and answer
// types, the parsed request target and the gateway's error and JSON answers.
#pragma once

#include <boost/beast/http.hpp>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "ApiError.h"

namespace gmserver {

namespace http = boost::beast::http;
using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;

struct Target {
  std::string path;
  std::map<std::string, std::string> query;  // the first value of each name
  std::vector<std::pair<std::string, std::string>> params;  // all of them, in order
};

Target ParseTarget(std::string_view target);
// The first of the names the query holds.
std::optional<std::string> Query(const Target& t, std::initializer_list<const char*> names);
// Constant-time comparison of two secrets.
bool SameSecret(const std::string& a, const std::string& b);
std::string IsoTime(int64_t unixSeconds);
// 8-4-4-4-12 hex digits, as user ids are written.
bool IsUuid(const std::string& s);
nlohmann::json ErrorBody(GrpcCode code, const std::string& message);
// The body as a JSON object ({} when empty); ApiError when it is not one.
nlohmann::json ParseBody(const Request& req);
// A text member of a body: "" when absent or null, ApiError when not a string.
std::string TextMember(const nlohmann::json& body, const char* name);
Response JsonResponse(const Request& req, http::status status, const nlohmann::json& body);

}  // namespace gmserver
