// Base64 in the standard and the URL alphabet: Basic credentials, token parts, page cursors.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace encoding {

enum class Base64Alphabet {
  Standard,  // '+' and '/', written with '=' padding
  Url,       // '-' and '_', written without padding (token parts)
};

std::string Base64Encode(std::string_view bytes, Base64Alphabet alphabet = Base64Alphabet::Standard);
// Trailing '=' padding is optional in either alphabet; nullopt for a letter outside the
// alphabet or a length no encoding gives.
std::optional<std::string> Base64Decode(std::string_view text,
                                        Base64Alphabet alphabet = Base64Alphabet::Standard);

}  // namespace encoding
