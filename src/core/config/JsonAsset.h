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

  // The table's rows as records (through the record's from_json); a row that does not convert
  // is left out with an error line naming it, the others still load.
  template <class T>
  static std::optional<std::vector<T>> LoadRecords(std::string_view path) {
    const std::optional<std::vector<nlohmann::json>> rows = LoadTable(path);
    if (!rows) return std::nullopt;
    std::vector<T> records;
    records.reserve(rows->size());
    for (std::size_t i = 0; i < rows->size(); ++i) {
      try {
        records.push_back((*rows)[i].get<T>());
      } catch (const nlohmann::json::exception& e) {
        RowFault(path, i, e.what());
      }
    }
    return records;
  }

 private:
  static void RowFault(std::string_view source, std::size_t row, std::string_view what);
};

}  // namespace game
