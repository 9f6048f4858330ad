// The full server copy of the player record.
#include "online/core/UserDTO.h"

namespace game {

// Copies the shared fields between the record and its server copy by folding over the table in
// Shared(), so a field listed there is copied both ways and checked for presence after a read.
UserDTO UserDTO::FromUserData(const UserData& userData) {
  UserDTO dto;
  std::apply([&](auto... f) { ((dto.*(f.dto) = userData.*(f.record)), ...); }, Shared());
  return dto;
}

void UserDTO::ToUserData(UserData& userData) const {
  std::apply([&](auto... f) { ((userData.*(f.record) = this->*(f.dto)), ...); }, Shared());
}

void UserDTO::AfterJsonRead(const json_record_detail::In& text) {
  missing_.clear();
  const auto check = [&](const auto& field) {
    const json_record_detail::In* member = json_record_detail::FindMember(text, field.name);
    // A null counts as absent, so reading {"level":null} puts level among the missing names.
    if (member == nullptr || member->is_null()) missing_.emplace_back(field.name);
  };
  std::apply([&](const auto&... field) { (check(field), ...); }, Shared());
}

std::string UserDTO::ToJson() const { return JsonRecord::Write(*this); }

UserDTO UserDTO::FromJson(const std::string& json) {
  std::shared_ptr<UserDTO> read = JsonRecord::Read<UserDTO>(json);
  return read ? *read : UserDTO{};
}

}  // namespace game
