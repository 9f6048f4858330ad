// Request targets, the gateway's error body and JSON answers.
#include "HttpApi.h"

#include "JsonLimits.h"

#include <openssl/crypto.h>

#include <cctype>
#include <ctime>

namespace gmserver {

using nlohmann::json;

namespace {

// A % without two hex digits after it is kept as it stands instead of being refused: "%41" gives
// "A", while "100%" and "%4" come through unchanged. The test i + 2 < s.size() keeps both digit
// reads inside the text.
std::string PercentDecode(std::string_view s, bool plusIsSpace) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
      out.push_back(static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16)));
      i += 2;
    } else if (plusIsSpace && s[i] == '+') {
      out.push_back(' ');
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

}  // namespace

// Splits on ?, & and = before decoding, so an encoded %26 or %3D inside a value does not cut it.
// "/a+b?x=1&x=2&=3&y" gives the path "/a+b", the query x=1 and y="", and the params x=1, x=2 and
// y=""; the pair with no name is dropped.
Target ParseTarget(std::string_view target) {
  Target t;
  const size_t q = target.find('?');
  t.path = PercentDecode(target.substr(0, q), false);
  if (q == std::string_view::npos) return t;
  std::string_view rest = target.substr(q + 1);
  while (!rest.empty()) {
    const size_t amp = rest.find('&');
    const std::string_view pair = rest.substr(0, amp);
    const size_t eq = pair.find('=');
    const std::string key = PercentDecode(pair.substr(0, eq), true);
    const std::string value =
        eq == std::string_view::npos ? std::string() : PercentDecode(pair.substr(eq + 1), true);
    if (!key.empty()) {
      // emplace leaves an existing entry alone, which is what keeps the first value of a repeated
      // name.
      t.query.emplace(key, value);
      t.params.emplace_back(key, value);
    }
    if (amp == std::string_view::npos) break;
    rest = rest.substr(amp + 1);
  }
  return t;
}

// The order of names decides, not the order in the target. A name present without a value counts
// as found and gives an empty string.
std::optional<std::string> Query(const Target& t, std::initializer_list<const char*> names) {
  for (const char* n : names) {
    if (auto it = t.query.find(n); it != t.query.end()) return it->second;
  }
  return std::nullopt;
}

// The sizes are compared first because CRYPTO_memcmp reads a.size() bytes from both buffers and
// would run past a shorter b.
bool SameSecret(const std::string& a, const std::string& b) {
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string IsoTime(int64_t unixSeconds) {
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  // gmtime_r fills the local tm, where gmtime would share one buffer between threads. The result
  // is UTC, as the Z in the format states: 0 gives 1970-01-01T00:00:00Z.
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

// Checks the form alone: upper and lower case digits both pass, and the version digit is not
// looked at.
bool IsUuid(const std::string& s) {
  if (s.size() != 36) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? s[i] != '-' : !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  }
  return true;
}

json ErrorBody(GrpcCode code, const std::string& message) {
  return {{"error", message}, {"message", message}, {"code", static_cast<int>(code)}};
}

json ParseBody(const Request& req) {
  if (req.body().empty()) return json::object();
  std::optional<json> parsed = ParseJson(req.body());
  if (!parsed) throw ApiError(GrpcCode::InvalidArgument, "Request body is not valid JSON.");
  json body = std::move(*parsed);
  if (!body.is_object()) throw ApiError(GrpcCode::InvalidArgument, "Request body must be a JSON object.");
  return body;
}

std::string TextMember(const json& body, const char* name) {
  const auto it = body.find(name);
  if (it == body.end() || it->is_null()) return {};
  if (!it->is_string()) throw ApiError(GrpcCode::InvalidArgument, std::string("Invalid value for '") + name + "'.");
  return it->get<std::string>();
}

Response JsonResponse(const Request& req, http::status status, const json& body) {
  Response res{status, req.version()};
  res.set(http::field::content_type, "application/json");
  res.set(http::field::cache_control, "no-store, no-cache, must-revalidate");
  // 1xx, 204 and 304 answers carry no body (a body there makes the answer unwritable).
  const int code = static_cast<int>(status);
  if (code >= 200 && code != 204 && code != 304) res.body() = body.dump();
  return res;
}

}  // namespace gmserver
