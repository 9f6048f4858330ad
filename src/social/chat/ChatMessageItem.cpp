// Chat list rows: filling, recycling and the height event.
#include "social/chat/ChatMessageItem.h"

#include "engine/objects/GameObject.h"

namespace game {

// Binds a row to one message and its index, and unbinds it on recycling; the transform is looked
// up once and then reused for measuring.
void ChatMessageItem::OnRecycle() {
  CurrentData = nullptr;
  CurrentIndex = -1;
}

void ChatMessageItem::SetData(const IChatMessageData* data, int index) {
  // Set before the virtual call, because filling may raise the height event, whose listeners read
  // CurrentIndex.
  CurrentData = data;
  CurrentIndex = index;
  SetMessageData(data, index);
}

void ChatMessageItem::NotifyHeightChanged() { OnHeightChanged.Invoke(this); }

engine::RectTransform* ChatMessageItem::rectTransform() {
  if (!rect_) rect_ = dynamic_cast<engine::RectTransform*>(&transform());
  return rect_.get();
}

float ChatMessageItem::Height() {
  engine::RectTransform* rect = rectTransform();
  return rect != nullptr ? rect->rect().height : 0.0f;
}

}  // namespace game
