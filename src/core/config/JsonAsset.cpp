// Reading configuration resources as JSON, with one error line per fault.
#include "core/config/JsonAsset.h"

#include <string>

#include "engine/system/Debug.h"
#include "engine/system/Resources.h"

namespace game {

namespace {

// Turns resource text into JSON documents and table rows, reporting bad content with an error line
// and nullopt instead of an exception. LoadTable calls Load, which passes the text to Parse, and
// then hands the document to TableRows. Parse and TableRows take a source name purely for the
// error line.
void Fault(std::string_view source, std::string_view what) {
  engine::Debug::LogError(std::string(source) + ": " + std::string(what));
}

}  // namespace

std::optional<nlohmann::json> JsonAsset::Load(std::string_view path) {
  if (!engine::Resources::Exists(path)) return std::nullopt;
  const std::optional<std::string> text = engine::Resources::LoadText(path);
  if (!text) return std::nullopt;
  return Parse(*text, path);
}

std::optional<nlohmann::json> JsonAsset::Parse(std::string_view text, std::string_view source) {
  // With exceptions off, bad text yields a discarded value, which has to be tested before use.
  nlohmann::json document = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded()) {
    Fault(source, "not a JSON document");
    return std::nullopt;
  }
  return document;
}

std::optional<std::vector<nlohmann::json>> JsonAsset::LoadTable(std::string_view path) {
  const std::optional<nlohmann::json> document = Load(path);
  if (!document) {
    // Load is silent about a missing resource but Parse has already reported bad JSON, so asking
    // again here avoids a second line for the same fault.
    if (!engine::Resources::Exists(path)) Fault(path, "the table is missing");
    return std::nullopt;
  }
  return TableRows(*document, path);
}

std::optional<std::vector<nlohmann::json>> JsonAsset::TableRows(const nlohmann::json& document,
                                                               std::string_view source) {
  // The order matters: indexing a const document by a key it lacks is undefined, so `contains` has
  // to come first.
  if (!document.is_object() || !document.contains("data") || !document["data"].is_array()) {
    Fault(source, "a table is an object with one list \"data\"");
    return std::nullopt;
  }
  std::vector<nlohmann::json> rows;
  const nlohmann::json& data = document["data"];
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (!data[i].is_object()) {
      Fault(source, "row " + std::to_string(i) + " is not an object; left out");
      continue;
    }
    rows.push_back(data[i]);
  }
  return rows;
}

void JsonAsset::RowFault(std::string_view source, std::size_t row, std::string_view what) {
  Fault(source, "row " + std::to_string(row) + " left out: " + std::string(what));
}

}  // namespace game
