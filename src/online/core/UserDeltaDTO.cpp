// Delta entries go through the record's field list and the JSON mapping of each field's type.
#include "online/core/UserDeltaDTO.h"

#include <cctype>
#include <string_view>

#include "core/record/UserDataFields.h"
#include "online/core/UserDTO.h"
#include "engine/system/Debug.h"

namespace game {
namespace {

// Turns a list of field names into a JSON object of their current values, and writes such an
// object back into a record. Both directions find the field through WithField, which hands a typed
// member pointer to a generic lambda, so the codec for that field's type is chosen at compile
// time. Each name is handled in its own try block, so one failing field does not stop the others.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// Calls use(&UserData::field) for the field of that name; false when there is none.
template <class Use>
bool WithField(std::string_view name, Use&& use) {
  // The flag makes the first match the only one used, as the walk goes on over the remaining
  // fields.
  bool found = false;
  UserDataFields::ForEach([&](const char* fieldName, auto member) {
    if (!found && SameIgnoringCase(fieldName, name)) {
      found = true;
      use(member);
    }
  });
  return found;
}

}  // namespace

UserDeltaDTO UserDeltaDTO::FromChangedFields(const UserData* userData, const std::vector<std::string>& changedFields) {
  UserDeltaDTO delta;
  if (!userData) return delta;
  for (const std::string& name : changedFields) {
    try {
      const bool found = WithField(name, [&](auto member) {
        using M = std::remove_cvref_t<decltype(userData->*member)>;
        static_assert(json_record_detail::Encodable<M>, "every field of the record has a JSON form");
        // The key keeps the caller's spelling: COIN reads the field coin but is stored as COIN. A
        // repeated name overwrites its entry.
        delta.changes[name] = json_record_detail::Codec<M>::Write(userData->*member);
      });
      if (!found) engine::Debug::LogWarning("[UserDeltaDTO] Field '" + name + "' not found in UserData");
    } catch (const std::exception& e) {
      engine::Debug::LogError("[UserDeltaDTO] Error accessing field '" + name + "': " + e.what());
    }
  }
  return delta;
}

void UserDeltaDTO::ApplyToUserData(UserData* userData) const {
  if (!userData || !HasChanges()) return;
  for (auto it = changes.begin(); it != changes.end(); ++it) {
    if (it.value().is_null()) continue;
    const std::string& name = it.key();
    try {
      // The entry is an ordered_json and a plain json is wanted for the read, so it is converted
      // through its text.
      const nlohmann::json value = nlohmann::json::parse(it.value().dump());
      WithField(name, [&](auto member) {
        using M = std::remove_cvref_t<decltype(userData->*member)>;
        static_assert(json_record_detail::Encodable<M>, "every field of the record has a JSON form");
        // Read into a copy, so a value that does not fit leaves the field as it was.
        M read = userData->*member;
        json_record_detail::Codec<M>::Read(value, read);
        userData->*member = std::move(read);
      });
    } catch (const std::exception& e) {
      engine::Debug::LogError("[UserDeltaDTO] Error applying field '" + name + "': " + e.what());
    }
  }
}

UserDeltaDTO UserDeltaDTO::FromJson(const std::string& json) {
  std::shared_ptr<UserDeltaDTO> read = JsonRecord::Read<UserDeltaDTO>(json);
  // Where the read yields no object, the result is an empty delta, which ApplyToUserData ignores.
  return read ? *read : UserDeltaDTO{};
}

std::string UserDeltaDTO::ToJson() const { return JsonRecord::Write(*this); }

}  // namespace game
