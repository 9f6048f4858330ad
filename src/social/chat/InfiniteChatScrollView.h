// A vertical chat list that keeps rows only for the messages near the viewport: rows have
// their own measured heights and are recycled through one pool for the player's messages and
// one for everybody else's. Sits on the scroll view's object; its provider is a chat dialog.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace game {

class ChatMessageItem;
class IChatDataProvider;

class InfiniteChatScrollView : public engine::Component {
 public:
  static constexpr float kEstimatedHeight = 100.0f;
  // Rows within this distance of the viewport exist.
  static constexpr float kBandMargin = 200.0f;

  // Row templates (resource paths).
  std::string selfMessagePrefab;
  std::string otherMessagePrefab;
  float spacing = 10.0f;
  float paddingTop = 10.0f;
  float paddingBottom = 10.0f;
  bool autoScrollOnNewMessage = true;
  bool forceFullWidth = false;
  int initialPoolSize = 20;
  int poolGrowSize = 10;

  void Initialize(const std::string& selfPrefab, const std::string& otherPrefab);
  void SetDataProvider(IChatDataProvider* provider);
  void RefreshAll();
  // After the provider appended one message.
  void AppendMessage(bool scrollToBottom);
  // After the provider appended `count` messages; scrolls whatever the auto-scroll setting.
  void AppendMessages(int count, bool scrollToBottom);
  void ScrollToBottom(bool immediate);
  void Clear();

  // What tests and the dialogs read.
  const std::vector<ChatMessageItem*>& activeItems() const { return _activeItems; }
  const std::vector<float>& messageHeights() const { return _messageHeights; }
  std::size_t selfPoolSize() const { return _selfMessagePool.size(); }
  std::size_t otherPoolSize() const { return _otherMessagePool.size(); }
  int firstVisibleIndex() const { return _firstVisibleIndex; }
  int lastVisibleIndex() const { return _lastVisibleIndex; }
  bool isInitialized() const { return _isInitialized; }
  float ContentHeight() const;
  // The band layout; the list runs it itself at the end of a frame in which it changed.
  void UpdateVisibleItems();

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void CreatePooledItem(bool isSelf);
  ChatMessageItem* GetPooledItem(bool isSelf);
  void RecycleItem(ChatMessageItem* item);
  void CreateVisibleItem(int index);
  void UpdateItemPositions();
  void UpdateContentHeight();
  void OnItemHeightChanged(ChatMessageItem* item);
  float ScrollOffset() const;
  void SetScrollOffset(float offset);
  void MarkDirty() { _isDirty = true; }

  engine::Handle<engine::ScrollRect> _scrollRect;
  engine::Handle<engine::RectTransform> _content;
  engine::Handle<engine::RectTransform> _viewport;
  IChatDataProvider* _dataProvider = nullptr;
  std::deque<engine::Handle<ChatMessageItem>> _selfMessagePool;
  std::deque<engine::Handle<ChatMessageItem>> _otherMessagePool;
  std::vector<ChatMessageItem*> _activeItems;
  std::vector<float> _messageHeights;
  int _firstVisibleIndex = -1;
  int _lastVisibleIndex = -1;
  bool _isInitialized = false;
  bool _isDirty = false;
  int _scrollListener = 0;
};

}  // namespace game
