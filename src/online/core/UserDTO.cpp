// The full server copy of the player record.
#include "online/core/UserDTO.h"

namespace game {

UserDTO UserDTO::FromUserData(const UserData& userData) {
  UserDTO dto;
  std::apply([&](auto... f) { ((dto.*(f.dto) = userData.*(f.record)), ...); }, Shared());
  return dto;
}

void UserDTO::ToUserData(UserData& userData) const {
  std::apply([&](auto... f) { ((userData.*(f.record) = this->*(f.dto)), ...); }, Shared());
}

std::string UserDTO::ToJson() const { return JsonRecord::Write(*this); }

UserDTO UserDTO::FromJson(const std::string& json) {
  std::shared_ptr<UserDTO> read = JsonRecord::Read<UserDTO>(json);
  return read ? *read : UserDTO{};
}

}  // namespace game
