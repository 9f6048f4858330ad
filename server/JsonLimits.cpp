// The parser is not recursive; its callback sees each array and object open with its depth and
// stops the parse before anything deeper is built.
#include "JsonLimits.h"

namespace gmserver {
namespace {

struct TooDeep {};

}  // namespace

std::optional<nlohmann::json> ParseJson(std::string_view text, int maxDepth) {
  using nlohmann::json;
  try {
    json value = json::parse(
        text,
        [maxDepth](int depth, json::parse_event_t event, json&) {
          if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
              depth >= maxDepth) {
            throw TooDeep{};
          }
          return true;
        },
        false);
    if (value.is_discarded()) return std::nullopt;
    return value;
  } catch (const TooDeep&) {
    return std::nullopt;
  }
}

}  // namespace gmserver
