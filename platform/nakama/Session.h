// A signed-in session: the auth and refresh tokens the server issued and what their claims say
// (user, name, session variables, expiry). Rebuilt from stored token texts without asking the
// server.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace nakama {

class Session {
 public:
  // Null when the auth token is not a token whose claims carry an expiry. A refresh token that
  // cannot be read leaves the session without one (refresh expiry 0).
  static std::shared_ptr<Session> Restore(const std::string& authToken, const std::string& refreshToken,
                                          bool created = false);

  const std::string& AuthToken() const { return authToken_; }
  const std::string& RefreshToken() const { return refreshToken_; }
  // The sign-in made the account.
  bool Created() const { return created_; }
  const std::string& UserId() const { return userId_; }
  const std::string& Username() const { return username_; }
  const std::map<std::string, std::string>& Vars() const { return vars_; }
  // Unix seconds.
  int64_t ExpireTime() const { return expireTime_; }
  int64_t RefreshExpireTime() const { return refreshExpireTime_; }

  // Expired once the given Unix time is past the token's expiry.
  bool HasExpired(int64_t unixSeconds) const { return expireTime_ < unixSeconds; }
  bool HasRefreshExpired(int64_t unixSeconds) const { return refreshExpireTime_ < unixSeconds; }
  // The same against the engine's wall clock.
  bool IsExpired() const;
  bool IsRefreshExpired() const;

 private:
  std::string authToken_;
  std::string refreshToken_;
  bool created_ = false;
  std::string userId_;
  std::string username_;
  std::map<std::string, std::string> vars_;
  int64_t expireTime_ = 0;
  int64_t refreshExpireTime_ = 0;
};

}  // namespace nakama
