// Reading a text table from its JSON text.
#include "core/text/LanguageConfigDataList.h"

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "engine/system/Debug.h"

namespace game {

namespace {

using Column = std::string LanguageConfigData::*;

// Ties each column name of the JSON to the member that holds it, so that Parse can fill a row in
// one loop instead of naming every field. Key goes through the same loop as the languages. A new
// column needs its member, an entry here and a larger array size; without the entry its cells
// would be ignored with no error line.
constexpr std::array<std::pair<const char*, Column>, 12> kColumns{{
    {"Key", &LanguageConfigData::Key},
    {"CN", &LanguageConfigData::CN},
    {"EN", &LanguageConfigData::EN},
    {"ES", &LanguageConfigData::ES},
    {"DE", &LanguageConfigData::DE},
    {"FR", &LanguageConfigData::FR},
    {"PT", &LanguageConfigData::PT},
    {"KR", &LanguageConfigData::KR},
    {"RU", &LanguageConfigData::RU},
    {"IT", &LanguageConfigData::IT},
    {"JP", &LanguageConfigData::JP},
    {"FA", &LanguageConfigData::FA},
}};

void LogTableError(std::string_view source, const std::string& what) {
  engine::Debug::LogError("LanguageConfig: " + std::string(source) + ": " + what);
}

}  // namespace

std::optional<LanguageConfigDataList> LanguageConfigDataList::Parse(std::string_view json,
                                                                    std::string_view source) {
  // The last argument turns exceptions off: a syntax error comes back as a discarded value, which
  // the next test catches.
  const nlohmann::json document = nlohmann::json::parse(json, nullptr, false);
  if (document.is_discarded()) {
    LogTableError(source, "not valid JSON");
    return std::nullopt;
  }
  // The order matters: a name can only be looked up in an object, and the const operator[] needs a
  // member that exists.
  if (!document.is_object() || !document.contains("data") || !document["data"].is_array()) {
    LogTableError(source, "no \"data\" list");
    return std::nullopt;
  }
  LanguageConfigDataList table;
  const nlohmann::json& rows = document["data"];
  table.data.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const nlohmann::json& row = rows[i];
    // Counted from 0 over the JSON list, skipped rows included, so the number in the log finds the
    // row in the source.
    const std::string where = "row " + std::to_string(i);
    if (!row.is_object()) {
      LogTableError(source, where + " is not an object");
      continue;
    }
    LanguageConfigData data;
    for (const auto& [name, member] : kColumns) {
      const auto cell = row.find(name);
      // A missing or null cell is a normal gap: it stays empty and logs nothing.
      if (cell == row.end() || cell->is_null()) {
        continue;
      }
      // Only this cell is lost. If it is the Key, the row is then dropped below as well, with a
      // second error line.
      if (!cell->is_string()) {
        LogTableError(source, where + " column " + name + " is not text");
        continue;
      }
      data.*member = cell->get<std::string>();
    }
    if (data.Key.empty()) {
      LogTableError(source, where + " has no key");
      continue;
    }
    // Rows keep their order in the list, and two rows with the same key both go in.
    table.data.push_back(std::move(data));
  }
  return table;
}

}  // namespace game
