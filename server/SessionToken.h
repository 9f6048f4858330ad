// Session and refresh tokens: HS256-signed JWTs carrying the claims the game server's tokens carry.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace gmserver {

struct TokenClaims {
  std::string tokenId;   // "tid"
  std::string userId;    // "uid"
  std::string username;  // "usn"
  std::map<std::string, std::string> vars;  // "vrs"
  int64_t issuedAt = 0;   // "iat", Unix seconds
  int64_t expiresAt = 0;  // "exp", Unix seconds
};

class SessionToken {
 public:
  static std::string Sign(const TokenClaims& claims, std::string_view key);
  // The claims of a token signed with key, with "HS256" in its header and not expired at now.
  static std::optional<TokenClaims> Verify(std::string_view token, std::string_view key, int64_t now);
};

}  // namespace gmserver
