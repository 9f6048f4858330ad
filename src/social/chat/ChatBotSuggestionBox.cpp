// The suggestion chips.
#include "social/chat/ChatBotSuggestionBox.h"

#include "core/text/TextLabel.h"
#include "core/text/TextUtility.h"
#include "engine/math/Random.h"
#include "engine/objects/GameObject.h"
#include "social/chat/AIChatBotDialogue.h"

namespace game {

// Turns a touch on a chip into two texts for the dialog, one to show and one to send. Both are the
// title unless the chip is of the Pelmor kind, which has a fixed text to show and builds the one
// to send. Init stores the title that a later click reads.
void ChatBotSuggestionBox::Awake() {
  if (!_button) _button = gameObject().GetComponent<engine::Button>();
  if (_button) {
    // The listener tests a handle instead of keeping a bare pointer, so a click after the chip is
    // gone does nothing.
    const engine::Handle<ChatBotSuggestionBox> self(this);
    _button->onClick.AddListener([self] {
      if (self) self->OnClickButton();
    });
  }
}

void ChatBotSuggestionBox::Init(const std::string& title) {
  _title = title;
  // The chips are Persian whatever the language.
  if (_titleText) TextUtility::SetTranslatedText(*TextLabel::Adapter(*_titleText), title, true);
  gameObject().SetActive(true);
}

std::string ChatBotSuggestionBox::GetUserMessage() const {
  return _chatTagType == ChatTagType::Pelmor ? std::string(kPelmorUserMessage) : _title;
}

std::string ChatBotSuggestionBox::GetPromptMessage() const {
  if (_chatTagType != ChatTagType::Pelmor) return _title;
  const int sonnet = engine::Random::Range(1, kSonnets + 1);
  return " فال پلمور بگیر.عزل شماره " + std::to_string(sonnet) + " ";
}

void ChatBotSuggestionBox::OnClickButton() {
  if (AIChatBotDialogue* dialog = AIChatBotDialogue::Instance()) {
    dialog->AddSuggestionMessage(GetUserMessage(), GetPromptMessage());
  }
}

}  // namespace game
