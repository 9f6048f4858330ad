// Sessions rebuilt from stored token texts: claims read from the token itself, expiry tests.
#include "nakama/Session.h"

#include <gtest/gtest.h>

#include "nakama/Base64.h"
#include "support/FakeNakamaServer.h"

namespace {

using testing_support::MakeSessionToken;

TEST(Session, RestoreReadsUserNameVarsAndExpiryFromTheClaims) {
  const std::string auth = MakeSessionToken({{"tid", "t-1"},
                                             {"uid", "user-7"},
                                             {"usn", "Shirin"},
                                             {"vrs", {{"client_version", "1.072"}, {"os", "Linux"}}},
                                             {"exp", 1900000000},
                                             {"iat", 1800000000}});
  const std::string refresh = MakeSessionToken({{"uid", "user-7"}, {"exp", 1950000000}});
  auto session = nakama::Session::Restore(auth, refresh);
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->AuthToken(), auth);
  EXPECT_EQ(session->RefreshToken(), refresh);
  EXPECT_EQ(session->UserId(), "user-7");
  EXPECT_EQ(session->Username(), "Shirin");
  EXPECT_EQ(session->Vars().at("client_version"), "1.072");
  EXPECT_EQ(session->Vars().at("os"), "Linux");
  EXPECT_EQ(session->ExpireTime(), 1900000000);
  EXPECT_EQ(session->RefreshExpireTime(), 1950000000);
  EXPECT_FALSE(session->Created());
}

TEST(Session, ExpiresOnceTheTimeIsPastTheTokensExpiry) {
  auto session = nakama::Session::Restore(MakeSessionToken({{"exp", 1000}}), MakeSessionToken({{"exp", 2000}}));
  ASSERT_NE(session, nullptr);
  EXPECT_FALSE(session->HasExpired(999));
  EXPECT_FALSE(session->HasExpired(1000));
  EXPECT_TRUE(session->HasExpired(1001));
  EXPECT_FALSE(session->HasRefreshExpired(1500));
  EXPECT_TRUE(session->HasRefreshExpired(2001));
  // Long past on the wall clock.
  EXPECT_TRUE(session->IsExpired());
}

TEST(Session, AnUnreadableRefreshTokenCountsAsExpired) {
  auto session = nakama::Session::Restore(MakeSessionToken({{"exp", 4000000000}}), "");
  ASSERT_NE(session, nullptr);
  EXPECT_FALSE(session->IsExpired());
  EXPECT_TRUE(session->IsRefreshExpired());
}

TEST(Session, TokensThatAreNotSessionTokensGiveNoSession) {
  const std::string noExpiry = MakeSessionToken({{"uid", "u"}});
  const std::string notJson = "aGVhZA.bm90IGpzb24.c2ln";
  for (const std::string& token : {std::string(), std::string("abc"), std::string("a.b"), std::string("a.b.c.d"),
                                   noExpiry, notJson, std::string("a.%%%.c")}) {
    EXPECT_EQ(nakama::Session::Restore(token, ""), nullptr) << token;
  }
}

TEST(Base64, UrlDecodingTakesUnpaddedAndUrlLetters) {
  EXPECT_EQ(nakama::Base64UrlDecode("Pz8_"), "???");
  EXPECT_EQ(nakama::Base64UrlDecode("Pj4-"), ">>>");
  EXPECT_EQ(nakama::Base64UrlDecode("YQ"), "a");
  EXPECT_EQ(nakama::Base64UrlDecode("YWI"), "ab");
  EXPECT_EQ(nakama::Base64UrlDecode("YWI="), "ab");
  EXPECT_EQ(nakama::Base64UrlDecode("Y"), std::nullopt);
  EXPECT_EQ(nakama::Base64Encode("defaultkey:"), "ZGVmYXVsdGtleTo=");
  EXPECT_EQ(nakama::Base64UrlEncode("???>>>a"), "Pz8_Pj4-YQ") << "URL letters, no padding";
}

}  // namespace
