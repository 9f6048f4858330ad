// The base of a chat list's row: the message it shows, its index, and a height event the list
// listens to while the row is on screen.
#pragma once

#include <functional>

#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace game {

class IChatMessageData;

class ChatMessageItem : public engine::Component {
 public:
  // Null while pooled. The provider owns the message.
  const IChatMessageData* CurrentData = nullptr;
  int CurrentIndex = -1;
  engine::UiEvent<ChatMessageItem*> OnHeightChanged;

  // Once, when the row is made for a pool.
  virtual void Initialize() {}
  virtual void SetMessageData(const IChatMessageData* data, int index) = 0;
  // Back to the pool: no message, index -1.
  virtual void OnRecycle();

  void SetData(const IChatMessageData* data, int index);
  void NotifyHeightChanged();

  engine::RectTransform* rectTransform();
  float Height();

 private:
  engine::Handle<engine::RectTransform> rect_;
};

}  // namespace game
