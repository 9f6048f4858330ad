// The companion dialog's speech bubbles.
#include "social/chat/AIChatMessageItem.h"

#include <algorithm>

#include "core/text/TextLabel.h"
#include "core/text/TextUtility.h"
#include "dialogs/FixedLayoutSize.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Canvas.h"
#include "social/chat/AIChatBotDialogue.h"

namespace game {

void AIChatMessageItem::SetMessageData(const ChatMsgAdapter* data, int /*index*/) {
  if (data == nullptr) return;
  SetMessage(data->Text());
}

void AIChatMessageItem::SetMessage(const std::string& text) {
  if (!messageText) return;
  message_ = text;
  auto* rect = messageText->gameObject().GetComponent<engine::RectTransform>();
  // Lines are broken at the widest a bubble runs; a short text then gets a narrow bubble.
  if (rect != nullptr) rect->SetSizeDelta({maxTextWidth, rect->sizeDelta().y});
  // Every line is counted, not only those the old height showed.
  messageText->SetVerticalOverflow(engine::VerticalWrapMode::Overflow);
  const engine::TextAnchor alignment = messageText->alignment();
  // Both speakers' texts may be Persian whatever the game's language.
  TextUtility::SetTranslatedText(*TextLabel::Adapter(*messageText), text, true);
  messageText->SetAlignment(alignment);
  engine::Canvas::ForceUpdateCanvases();
  if (rect != nullptr) {
    const float width = std::min(maxTextWidth, messageText->preferredWidth() + 4.0f);
    rect->SetSizeDelta({width, rect->sizeDelta().y});
    rect->SetSizeDelta({width, messageText->preferredHeight()});
  }
  FitToLabel();
}

void AIChatMessageItem::FitToLabel() {
  if (!messageText) return;
  auto* label = messageText->gameObject().GetComponent<engine::RectTransform>();
  if (label == nullptr) return;
  const engine::Vector2 size = label->sizeDelta();
  if (messageBackground) {
    messageBackground->SetSizeDelta({size.x + BackgroundPaddingX, size.y + BackgroundPaddingY});
    messageBackground->SetAnchoredPosition(backgroundOffset);
  }
  label->SetAnchoredPosition({0.0f, 0.0f});
  rowHeight_ = size.y + BackgroundPaddingY + ExtraHeight;
  FixedLayoutSize* row = gameObject().GetComponent<FixedLayoutSize>();
  if (row == nullptr) row = &gameObject().AddComponent<FixedLayoutSize>();
  row->height = rowHeight_;
}

void AIChatMessageItem::OnRecycle() {
  message_.clear();
  if (messageText) messageText->SetText("");
}

}  // namespace game
