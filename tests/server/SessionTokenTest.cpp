// Session tokens: what one signs verifies, and any change, another key, an expiry or another
// algorithm refuses it.
#include <gtest/gtest.h>

#include "SessionToken.h"
#include "nakama/Base64.h"

namespace {

using gmserver::SessionToken;
using gmserver::TokenClaims;

// Signs one fixed set of claims and checks which tokens Verify gives back. Verify takes the token,
// the key and the current time, and its result holds claims or tests false. The refusal test
// builds its bad tokens by cutting and joining the dot-separated parts of properly signed ones.
// The last test covers the URL form of Base64 by itself, encoding and decoding byte strings of
// growing length.
TokenClaims Claims() {
  TokenClaims c;
  c.tokenId = "tid-1";
  c.userId = "4ad2b8b4-6a5c-4a4e-9a39-0a1b2c3d4e5f";
  c.username = "player";
  c.vars = {{"client_version", "1.072"}, {"os", "linux"}};
  c.issuedAt = 1000;
  c.expiresAt = 5000;
  return c;
}

TEST(SessionToken, ASignedTokenVerifiesWithItsClaims) {
  const auto token = SessionToken::Sign(Claims(), "key");
  const auto c = SessionToken::Verify(token, "key", 4999);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->userId, Claims().userId);
  EXPECT_EQ(c->username, "player");
  EXPECT_EQ(c->vars, Claims().vars);
  EXPECT_EQ(c->expiresAt, 5000);
  EXPECT_EQ(c->tokenId, "tid-1");
}

TEST(SessionToken, ChangedExpiredOrForeignTokensAreRefused) {
  const auto token = SessionToken::Sign(Claims(), "key");
  // The limit is exclusive: with expiresAt at 5000, time 4999 verifies in the test above and 5000
  // does not.
  EXPECT_FALSE(SessionToken::Verify(token, "key", 5000)) << "expired at its exp";
  EXPECT_FALSE(SessionToken::Verify(token, "other", 10));
  // Another user id in the body with the old signature.
  TokenClaims forged = Claims();
  forged.userId = "00000000-0000-0000-0000-000000000001";
  const auto forgedToken = SessionToken::Sign(forged, "key");
  // The cut keeps the leading dot and stops before the last one, so header, body and signature
  // join without adding dots.
  const auto body = forgedToken.substr(forgedToken.find('.'), forgedToken.rfind('.') - forgedToken.find('.'));
  const auto spliced = token.substr(0, token.find('.')) + body + token.substr(token.rfind('.'));
  EXPECT_FALSE(SessionToken::Verify(spliced, "key", 10));
  // An unsigned token claiming alg none.
  const auto none = nakama::Base64UrlEncode(R"({"alg":"none","typ":"JWT"})") + body + ".";
  EXPECT_FALSE(SessionToken::Verify(none, "key", 10));
  for (const char* junk : {"", "a.b", "a.b.c.d", "...", "eyJ.eyJ.sig"}) {
    EXPECT_FALSE(SessionToken::Verify(junk, "key", 10)) << junk;
  }
}

TEST(SessionToken, Base64UrlRoundTripsEveryLength) {
  std::string bytes;
  for (int i = 0; i < 40; ++i) {
    // Lengths 1 to 40 meet each remainder modulo three, where Base64 would pad differently.
    bytes.push_back(static_cast<char>(i * 37 + 11));
    const auto encoded = nakama::Base64UrlEncode(bytes);
    EXPECT_EQ(encoded.find_first_of("+/="), std::string::npos);
    EXPECT_EQ(nakama::Base64UrlDecode(encoded), bytes);
  }
  // Decoding also accepts padded text, though the encoder writes none.
  EXPECT_EQ(nakama::Base64UrlDecode("dGVzdGtleTo="), "testkey:");
}

}  // namespace
