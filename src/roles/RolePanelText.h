// The role panels' labels: a text key of the tables, or a plain text such as the name the player
// gave the cat, shaped for Persian as the label shows it.
#pragma once

#include <string>

#include "roles/RoleConfigData.h"

namespace game {

class TextLabel;

class RolePanelText {
 public:
  // The label follows the key and the language.
  static void ShowKey(TextLabel* label, const std::string& key);
  // The label shows the text as it is (shaped in Persian) and no longer follows a key.
  static void ShowPlain(TextLabel* label, const std::string& text);
  // The row's name: its name key, or for the cat's row the cat's name (empty before it has one).
  static void ShowName(TextLabel* label, const RoleConfigData& row);
};

}  // namespace game
