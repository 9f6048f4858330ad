// The companion dialog's suggestion chips: a ready-made question sent with one touch. A chip of
// the poetry-fortune kind shows its fixed request as the player's bubble and sends a request for
// a sonnet drawn at random. Also the dialog's small configuration record.
#pragma once

#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

enum class ChatTagType { None = 0, Pelmor = 1 };

struct AIApiConfig {
  bool streaming = false;
  // The companion's bubble after any failed send; the error itself is never shown.
  std::string ErrorMessage;
};

class ChatBotSuggestionBox : public engine::Component {
 public:
  static constexpr const char* kPelmorUserMessage = "فال پلمور بگیر برام";
  static constexpr int kSonnets = 495;

  ChatTagType _chatTagType = ChatTagType::None;
  engine::Handle<engine::Text> _titleText;
  engine::Handle<engine::Button> _button;

  // Shows the title and activates the chip.
  void Init(const std::string& title);
  void OnClickButton();

  std::string GetUserMessage() const;
  // A new sonnet is drawn at every call for a fortune chip.
  std::string GetPromptMessage() const;
  const std::string& title() const { return _title; }

 protected:
  void Awake() override;

 private:
  std::string _title;
};

}  // namespace game
