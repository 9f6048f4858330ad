// Base64 for the server key's Basic credentials, base64url for token claims and list cursors: the
// game's client and the game server (gildmere-server builds this file in too) share it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nakama {

std::string Base64Encode(std::string_view bytes);
// The URL alphabet, unpadded (a JWT part).
std::string Base64UrlEncode(std::string_view bytes);
// Accepts base64url or standard base64, with or without padding; nullopt for anything else.
std::optional<std::string> Base64UrlDecode(std::string_view text);

}  // namespace nakama
