// Configuration resources in JSON: an asset read as one document, or a table whose one
// top-level list "data" holds the rows.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

class JsonAsset {
 public:
  // The document at the resource path; nullopt without a line when there is none, nullopt with
  // an error line naming the path when it is not JSON.
  static std::optional<nlohmann::json> Load(std::string_view path);
  // A text read as JSON; an error line naming `source` when it is not JSON.
  static std::optional<nlohmann::json> Parse(std::string_view text, std::string_view source);

  // The rows of the table at the path: nullopt (with an error line) when the resource is
  // missing, not JSON, or not an object with a list "data"; rows that are not objects are left
  // out with an error line each.
  static std::optional<std::vector<nlohmann::json>> LoadTable(std::string_view path);
  static std::optional<std::vector<nlohmann::json>> TableRows(const nlohmann::json& document,
                                                              std::string_view source);
};

}  // namespace game
