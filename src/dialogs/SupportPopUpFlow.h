// The support pop-up: shows the player's user id, and its OK copies the id and opens the
// support page.
#pragma once

#include <string_view>

namespace engine {
class Component;
}

namespace game {

class SupportPopUpFlow {
 public:
  static constexpr std::string_view Title = "پشتیبانی";
  static constexpr std::string_view BodyFormat =
      "برای پشتیبانی بهتر شناسه خود را کپی کنید و همراه تیکت خود ارسال کنید.\n\nشناسه کاربر: {0}";
  static constexpr std::string_view OkButtonText = "کپی و ورد";
  // Shown for a missing user id.
  static constexpr std::string_view NoUserId = "—";

  // Opens the pop-up through the dialog manager; `host` is not used.
  static void ShowFrom(const engine::Component* host);
};

}  // namespace game
