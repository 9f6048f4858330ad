// HS256 tokens with OpenSSL's HMAC; the comparison of signatures takes constant time.
#include "SessionToken.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <nlohmann/json.hpp>

#include "nakama/Base64.h"

namespace gmserver {
namespace {

// Returns the raw digest, 32 bytes for SHA-256, not hex text.
std::string Hmac(std::string_view data, std::string_view key) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
       reinterpret_cast<const unsigned char*>(data.data()), data.size(), out, &len);
  return std::string(reinterpret_cast<char*>(out), len);
}

}  // namespace

// The signature covers the first two encoded parts and the dot between them, the same text Verify
// hashes again.
std::string SessionToken::Sign(const TokenClaims& claims, std::string_view key) {
  const nlohmann::json header = {{"alg", "HS256"}, {"typ", "JWT"}};
  nlohmann::json body = {{"tid", claims.tokenId}, {"uid", claims.userId}, {"usn", claims.username},
                         {"exp", claims.expiresAt}, {"iat", claims.issuedAt}};
  // Set first so that a token without vars carries an empty object.
  body["vrs"] = nlohmann::json::object();
  for (const auto& [k, v] : claims.vars) body["vrs"][k] = v;
  const std::string signingInput = nakama::Base64UrlEncode(header.dump()) + "." + nakama::Base64UrlEncode(body.dump());
  return signingInput + "." + nakama::Base64UrlEncode(Hmac(signingInput, key));
}

// Checks the shape, then the signature, then the contents, so JSON is parsed only after the
// signature has matched. Each refusal is the same empty result, with no reason given.
std::optional<TokenClaims> SessionToken::Verify(std::string_view token, std::string_view key,
                                                int64_t now) {
  // Exactly two dots are wanted: "a.b" and "a.b.c.d" are both refused.
  const size_t dot1 = token.find('.');
  if (dot1 == std::string_view::npos) return std::nullopt;
  const size_t dot2 = token.find('.', dot1 + 1);
  if (dot2 == std::string_view::npos || token.find('.', dot2 + 1) != std::string_view::npos) {
    return std::nullopt;
  }
  const auto signature = nakama::Base64UrlDecode(token.substr(dot2 + 1));
  if (!signature) return std::nullopt;
  const std::string expected = Hmac(token.substr(0, dot2), key);
  // The sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both
  // sides.
  if (signature->size() != expected.size() ||
      CRYPTO_memcmp(signature->data(), expected.data(), expected.size()) != 0) {
    return std::nullopt;
  }
  const auto headerText = nakama::Base64UrlDecode(token.substr(0, dot1));
  const auto bodyText = nakama::Base64UrlDecode(token.substr(dot1 + 1, dot2 - dot1 - 1));
  if (!headerText || !bodyText) return std::nullopt;
  // With exceptions turned off, bad JSON gives a discarded value, which the is_object test
  // refuses.
  const auto header = nlohmann::json::parse(*headerText, nullptr, false);
  const auto body = nlohmann::json::parse(*bodyText, nullptr, false);
  if (!header.is_object() || !body.is_object()) return std::nullopt;
  if (header.value("alg", std::string()) != "HS256") return std::nullopt;
  TokenClaims c;
  try {
    c.tokenId = body.value("tid", std::string());
    // "uid" and "exp" are required: at() throws when one is missing, and the catch refuses the
    // token. The other claims have defaults, but a wrong type throws too. Vars that aren't strings
    // are skipped.
    c.userId = body.at("uid").get<std::string>();
    c.username = body.value("usn", std::string());
    c.expiresAt = body.at("exp").get<int64_t>();
    c.issuedAt = body.value("iat", int64_t{0});
    if (body.contains("vrs") && body["vrs"].is_object()) {
      for (const auto& [k, v] : body["vrs"].items()) {
        if (v.is_string()) c.vars[k] = v.get<std::string>();
      }
    }
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
  // The expiry second itself is too late: a token with "exp" 1000 passes at 999 and is refused at
  // 1000.
  if (c.userId.empty() || c.expiresAt <= now) return std::nullopt;
  return c;
}

}  // namespace gmserver
