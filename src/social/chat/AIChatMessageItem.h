// One speech bubble of the companion dialog: the label sized to its text, the background
// around it and the row's height for the list.
#pragma once

#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

class ChatMsgAdapter;

class AIChatMessageItem : public engine::Component {
 public:
  static constexpr float BackgroundPaddingX = 20.0f;
  static constexpr float BackgroundPaddingY = 25.0f;
  static constexpr float ExtraHeight = 50.0f;

  engine::Handle<engine::Text> messageText;
  // May be absent.
  engine::Handle<engine::RectTransform> messageBackground;
  // The widest a bubble's text runs before it wraps.
  float maxTextWidth = 620.0f;
  // Where the background stands from its anchor on the row (its speaker's side).
  engine::Vector2 backgroundOffset{0.0f, 0.0f};

  // Shows the message's text; nothing for a missing one.
  void SetMessageData(const ChatMsgAdapter* data, int index);
  // Sets the label (shaped as Persian), fits it to its text and sizes the bubble and the row.
  void SetMessage(const std::string& text);
  // Sizes the background and the row from the label's rectangle as it stands, and puts the
  // background at its side of the row and the label in its middle (again after the row resized).
  void FitToLabel();
  void OnRecycle();

  float rowHeight() const { return rowHeight_; }
  // The text as given, before shaping.
  const std::string& message() const { return message_; }

 private:
  float rowHeight_ = 0.0f;
  std::string message_;
};

}  // namespace game
