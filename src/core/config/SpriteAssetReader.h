// What the picture assets share: entries found by id (the first of equal ids counts) and
// pictures named by resource path in their JSON.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/system/Debug.h"
#include "engine/render/SpriteRef.h"

namespace game {

class SpriteAssetReader {
 public:
  // The picture of a cell: a resource path, or null / absent for none. Anything else is none
  // with an error line naming `source`.
  static std::optional<engine::SpriteRef> Sprite(const nlohmann::json& row, std::string_view member,
                                                 std::string_view source);

  // The list member `member` of an asset object as id-and-picture entries; nullopt with an
  // error line when the document is not such an object. Rows that are not objects, or whose
  // id is not text, are left out with an error line.
  template <class Entry>
  static std::optional<std::vector<Entry>> IdEntries(const nlohmann::json& document,
                                                     std::string_view member,
                                                     std::string_view source);

  // The first entry with exactly that id. An empty id warns "<collection>: Attempted to get
  // <noun> with null or empty ID"; no match warns "<collection>: <Noun> with ID '<id>' not
  // found".
  template <class Entry>
  static const Entry* FindById(const std::vector<Entry>& entries, std::string_view id,
                               std::string_view collection, std::string_view noun,
                               std::string_view nounTitle);

  template <class Entry>
  static bool Has(const std::vector<Entry>& entries, std::string_view id) {
    if (id.empty()) return false;
    for (const Entry& e : entries) {
      if (e.id == id) return true;
    }
    return false;
  }

 private:
  // The rows of the list member, or nullopt (logged).
  static std::optional<std::vector<nlohmann::json>> Rows(const nlohmann::json& document,
                                                        std::string_view member,
                                                        std::string_view source);
};

template <class Entry>
std::optional<std::vector<Entry>> SpriteAssetReader::IdEntries(const nlohmann::json& document,
                                                               std::string_view member,
                                                               std::string_view source) {
  auto rows = Rows(document, member, source);
  if (!rows) return std::nullopt;
  std::vector<Entry> entries;
  for (const nlohmann::json& row : *rows) {
    const auto id = row.find("id");
    if (id == row.end() || !id->is_string()) {
      engine::Debug::LogError(std::string(source) + ": an entry without a text id is left out");
      continue;
    }
    entries.push_back(Entry{id->get<std::string>(), Sprite(row, "sprite", source)});
  }
  return entries;
}

template <class Entry>
const Entry* SpriteAssetReader::FindById(const std::vector<Entry>& entries, std::string_view id,
                                         std::string_view collection, std::string_view noun,
                                         std::string_view nounTitle) {
  if (id.empty()) {
    engine::Debug::LogWarning(std::string(collection) + ": Attempted to get " + std::string(noun) +
                              " with null or empty ID");
    return nullptr;
  }
  for (const Entry& e : entries) {
    if (e.id == id) return &e;
  }
  engine::Debug::LogWarning(std::string(collection) + ": " + std::string(nounTitle) + " with ID '" +
                            std::string(id) + "' not found");
  return nullptr;
}

}  // namespace game
