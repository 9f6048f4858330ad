// Token claims are the JSON object in the middle part of the token, base64url-coded.
#include "nakama/Session.h"

#include <nlohmann/json.hpp>

#include <optional>

#include "engine/loop/WallClock.h"
#include "encoding/Base64.h"

namespace nakama {
namespace {

// Accepts exactly two dots. For "abc.def.ghi" they stand at 3 and 7, so the middle part is the 3
// characters from index 4, "def".
std::optional<nlohmann::json> Claims(const std::string& token) {
  const std::size_t first = token.find('.');
  if (first == std::string::npos) return std::nullopt;
  const std::size_t second = token.find('.', first + 1);
  if (second == std::string::npos || token.find('.', second + 1) != std::string::npos) return std::nullopt;
  const std::optional<std::string> payload =
      encoding::Base64Decode(std::string_view(token).substr(first + 1, second - first - 1), encoding::Base64Alphabet::Url);
  if (!payload) return std::nullopt;
  // With exceptions turned off, broken JSON gives a discarded value, which is not an object, so
  // the next check covers it as well as arrays and plain values.
  nlohmann::json claims = nlohmann::json::parse(*payload, nullptr, false);
  if (!claims.is_object()) return std::nullopt;
  return claims;
}

// A fractional expiry is cut to whole seconds: 1000.9 becomes 1000. An expiry written as text
// counts as none.
std::optional<int64_t> Expiry(const nlohmann::json& claims) {
  const auto exp = claims.find("exp");
  if (exp == claims.end() || !exp->is_number()) return std::nullopt;
  return exp->is_number_integer() ? exp->get<int64_t>() : static_cast<int64_t>(exp->get<double>());
}

std::string Text(const nlohmann::json& claims, const char* name) {
  const auto it = claims.find(name);
  return it != claims.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::shared_ptr<Session> Session::Restore(const std::string& authToken, const std::string& refreshToken,
                                          bool created) {
  // Both checks come before the session is made, so a caller gets either null or a session with an
  // expiry. The user id and name are not required and stay empty when their claims are missing.
  const std::optional<nlohmann::json> claims = Claims(authToken);
  if (!claims) return nullptr;
  const std::optional<int64_t> exp = Expiry(*claims);
  if (!exp) return nullptr;
  auto session = std::make_shared<Session>();
  session->authToken_ = authToken;
  session->refreshToken_ = refreshToken;
  session->created_ = created;
  session->expireTime_ = *exp;
  session->userId_ = Text(*claims, "uid");
  session->username_ = Text(*claims, "usn");
  const auto vars = claims->find("vrs");
  if (vars != claims->end() && vars->is_object()) {
    for (const auto& [key, value] : vars->items()) {
      // Session variables are text; values of other types are skipped without failing the restore.
      if (value.is_string()) session->vars_[key] = value.get<std::string>();
    }
  }
  if (const std::optional<nlohmann::json> refresh = Claims(refreshToken)) {
    // An expiry of 0 lies before any current time, so the refresh token then reads as expired.
    session->refreshExpireTime_ = Expiry(*refresh).value_or(0);
  }
  return session;
}

// The comparison is strict: a token expiring at 1000 still counts as valid at 1000 and as expired
// at 1001.
bool Session::IsExpired() const { return HasExpired(engine::WallClock::UnixSeconds()); }

bool Session::IsRefreshExpired() const { return HasRefreshExpired(engine::WallClock::UnixSeconds()); }

}  // namespace nakama
