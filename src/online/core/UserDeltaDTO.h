// The changed fields of the player record by field name, for the server's delta update. Names
// are looked up ignoring case in the record's one field list (the one the save file uses).
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/record/UserData.h"
#include "online/core/JsonRecord.h"

namespace game {

struct UserDeltaDTO {
  // Field name (as given) -> the field's value in its JSON form, in the order added.
  nlohmann::ordered_json changes = nlohmann::ordered_json::object();

  // The current values of the named fields; a name that is no field is left out with a warning.
  static UserDeltaDTO FromChangedFields(const UserData* userData, const std::vector<std::string>& changedFields);
  // Sets the named fields; unknown names and null values are skipped, a value that does not fit
  // its field is an error line for that field only.
  void ApplyToUserData(UserData* userData) const;
  bool HasChanges() const { return changes.is_object() && !changes.empty(); }
  int32_t GetChangeCount() const { return changes.is_object() ? static_cast<int32_t>(changes.size()) : 0; }
  std::string ToJson() const;
  static UserDeltaDTO FromJson(const std::string& json);

  static constexpr auto JsonFields() { return std::make_tuple(JsonField("changes", &UserDeltaDTO::changes)); }
};

}  // namespace game
