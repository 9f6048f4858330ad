// JSON from outside (request bodies, socket messages, storage values, module answers) is read
// with a nesting limit, so no later step (the writer, the Lua conversion) recurses without bound.
#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace gmserver {

inline constexpr int kMaxJsonDepth = 64;

// The value, or nothing for text that is not JSON or nests deeper than maxDepth arrays and
// objects.
std::optional<nlohmann::json> ParseJson(std::string_view text, int maxDepth = kMaxJsonDepth);

}  // namespace gmserver
