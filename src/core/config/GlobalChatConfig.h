// The global chat room's section of the server's game data.
#pragma once

#include <string>
#include <tuple>

#include "core/config/JsonField.h"

namespace game {

struct GlobalChatConfig {
  bool IsActive = true;
  // Shown by the chat's rules button, which exists only while this is not empty.
  std::string Rules =
      "به دیگران احترام بگذارید؛ توهین، الفاظ نامناسب، اسپم و تبلیغات ممنوع است.\n"
      "انتشار اطلاعات شخصی، محتوای حساس و آموزش تقلب مجاز نیست.\n"
      "در صورت نقض قوانین، دسترسی به چت ممکن است محدود یا مسدود شود.";

  static constexpr auto JsonFields() {
    return std::make_tuple(JsonField("is_active", &GlobalChatConfig::IsActive), JsonField("rules", &GlobalChatConfig::Rules));
  }
  bool operator==(const GlobalChatConfig&) const = default;
};

}  // namespace game
