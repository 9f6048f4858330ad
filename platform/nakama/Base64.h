// Base64 for the server key's Basic credentials and base64url for reading token claims.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nakama {

std::string Base64Encode(std::string_view bytes);
// Accepts base64url with or without padding (a JWT part); nullopt for anything else.
std::optional<std::string> Base64UrlDecode(std::string_view text);

}  // namespace nakama
