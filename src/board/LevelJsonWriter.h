// Writes lists of level-file records as JSON arrays, each record by its own ToJson.
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

namespace game {

template <class T>
nlohmann::ordered_json RecordsToJson(const std::vector<T>& records) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const T& r : records) list.push_back(r.ToJson());
  return list;
}

}  // namespace game
