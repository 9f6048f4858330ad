// Reads the level file's JSON into its records, keeping the first fault with the place it was found.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

class LevelJsonReader {
 public:
  // Whether an absent key is a fault or reads as the empty/zero value.
  enum class Presence { Required, Optional };

  // A 32-bit integer: a JSON integer, or a string holding its decimal text.
  int Int(const nlohmann::json& object, std::string_view key, const std::string& path,
          Presence presence);
  std::vector<int> IntList(const nlohmann::json& object, std::string_view key,
                           const std::string& path);
  // An absent (or null) list reads as empty.
  template <class T>
  std::vector<T> List(const nlohmann::json& object, std::string_view key, const std::string& path,
                      const std::function<T(const nlohmann::json&, const std::string&)>& readOne) {
    std::vector<T> result;
    const nlohmann::json* list = ListNode(object, key, path);
    if (list == nullptr) return result;
    result.reserve(list->size());
    for (std::size_t i = 0; i < list->size() && !Failed(); ++i) {
      const std::string itemPath = ItemPath(path, key, i);
      result.push_back(readOne((*list)[i], itemPath));
    }
    return result;
  }
  // A list of records, each read by its own T::Read.
  template <class T>
  std::vector<T> Records(const nlohmann::json& object, std::string_view key,
                         const std::string& path) {
    return List<T>(object, key, path, [this](const nlohmann::json& node, const std::string& at) {
      return T::Read(node, *this, at);
    });
  }
  bool Has(const nlohmann::json& object, std::string_view key) const;
  // A fault when the list under the key holds more than maxItems, found before any is read.
  void LimitCount(const nlohmann::json& object, std::string_view key, const std::string& path,
                  std::size_t maxItems);
  // The value under a key that must be there; nullptr (and a fault) when it is not.
  const nlohmann::json* Required(const nlohmann::json& object, std::string_view key,
                                 const std::string& path);
  // The node must be a JSON object; a fault otherwise.
  bool ExpectObject(const nlohmann::json& node, const std::string& path);

  void Fail(std::string fault);
  bool Failed() const { return !fault_.empty(); }
  const std::string& Fault() const { return fault_; }

  static std::string Join(const std::string& path, std::string_view key);
  static std::string ItemPath(const std::string& path, std::string_view key, std::size_t index);
  // The integer in a node, or nothing when the node holds none in the 32-bit range.
  static std::optional<int32_t> IntValue(const nlohmann::json& node);

 private:
  const nlohmann::json* ListNode(const nlohmann::json& object, std::string_view key,
                                 const std::string& path);

  std::string fault_;
};

}  // namespace game
