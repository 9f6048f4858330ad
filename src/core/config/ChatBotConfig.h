// The AI chat companion's section of the server's game data.
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "core/config/JsonField.h"

namespace game {

struct ChatBotConfig {
  // The companion can be opened only while this is on.
  bool is_active = false;
  // The companion's first message; the backslash and n between the phrases are two characters.
  std::string welcome_message = "سلام عزیزم \\nدوست داری راجب چی حرف بزنیم؟";
  // The quick-choice prompts; a server list replaces these whole.
  std::vector<std::string> temlplate_messages = {
      "باهم قصه بسازیم",      "یه قصه کامل بگو",          "بیست سوالی بازی کنیم", "اسم و فامیل بازی کنیم",
      "باهم مشاعره کنیم", "بیا باهم چیستان بازی کنیم", "بازی حدس عدد انجام بدیم"};

  static constexpr auto JsonFields() {
    return std::make_tuple(JsonField("is_active", &ChatBotConfig::is_active),
                           JsonField("welcome_message", &ChatBotConfig::welcome_message),
                           JsonField("temlplate_messages", &ChatBotConfig::temlplate_messages));
  }
  bool operator==(const ChatBotConfig&) const = default;
};

}  // namespace game
