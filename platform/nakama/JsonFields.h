// Members of the API's JSON records read leniently: a missing or mistyped member is empty.
#pragma once

#include <exception>
#include <string>

#include <nlohmann/json.hpp>

namespace nakama::fields {

inline std::string Text(const nlohmann::json& object, const char* name) {
  const auto it = object.find(name);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Wrapped integers may arrive as text.
inline int Number(const nlohmann::json& object, const char* name) {
  const auto it = object.find(name);
  if (it == object.end()) return 0;
  if (it->is_number_integer()) return it->get<int>();
  if (it->is_string()) {
    try {
      return std::stoi(it->get<std::string>());
    } catch (const std::exception&) {
      return 0;
    }
  }
  return 0;
}

}  // namespace nakama::fields
