// The pooled, variable-height chat list.
#include "social/chat/InfiniteChatScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/objects/GameObject.h"
#include "engine/objects/Prefabs.h"
#include "engine/system/Debug.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "social/chat/ChatMessageItem.h"
#include "social/chat/IChatDataProvider.h"

namespace game {

// Shows a long chat with few row objects by keeping rows only for messages near the viewport. Each
// message has an entry in _messageHeights, an estimate until its row is first built and measured,
// and positions and content height are summed from those entries. Scrolling and appending mark the
// list dirty, and LateUpdate then recycles rows that left the band and fills pooled ones for those
// that entered. Own and other messages use separate pools, as their prefabs differ. The provider
// must already hold a message before it is appended here.
void InfiniteChatScrollView::Awake() {
  _scrollRect = gameObject().GetComponent<engine::ScrollRect>();
  if (engine::ScrollRect* scroll = _scrollRect.get()) {
    _content = scroll->content();
    _viewport = scroll->viewport();
    if (scroll->horizontal()) {
      engine::Debug::LogWarning(
          "[InfiniteChatScrollView] This component is designed for vertical scrolling. Horizontal mode is not "
          "supported.");
    }
  }
}

void InfiniteChatScrollView::Start() {
  // An owner that called Initialize earlier with its own prefabs keeps them; otherwise the
  // component's fields are used.
  if (!_isInitialized) Initialize(selfMessagePrefab, otherMessagePrefab);
}

void InfiniteChatScrollView::OnDestroy() {
  if (engine::ScrollRect* scroll = _scrollRect.get(); scroll != nullptr && _scrollListener != 0) {
    scroll->onValueChanged.RemoveListener(_scrollListener);
  }
  _scrollListener = 0;
}

void InfiniteChatScrollView::LateUpdate() {
  // Several scroll events and appends in one frame cost a single pass here. Without a provider the
  // flag stays set until there is one.
  if (_isDirty && _dataProvider != nullptr) {
    UpdateVisibleItems();
    _isDirty = false;
  }
}

void InfiniteChatScrollView::Initialize(const std::string& selfPrefab, const std::string& otherPrefab) {
  if (_isInitialized) return;
  selfMessagePrefab = selfPrefab;
  otherMessagePrefab = otherPrefab;
  // _isInitialized stays false on this path, so a later call with both names can still set the
  // list up.
  if (selfPrefab.empty() || otherPrefab.empty()) {
    engine::Debug::LogError("[InfiniteChatScrollView] Message prefabs are required!");
    return;
  }
  for (int i = 0; i < initialPoolSize; ++i) {
    CreatePooledItem(true);
    CreatePooledItem(false);
  }
  if (engine::ScrollRect* scroll = _scrollRect.get(); scroll != nullptr && _scrollListener == 0) {
    engine::Handle<InfiniteChatScrollView> self(this);
    _scrollListener = scroll->onValueChanged.AddListener([self](engine::Vector2) {
      if (InfiniteChatScrollView* list = self.get()) list->MarkDirty();
    });
  }
  _isInitialized = true;
}

void InfiniteChatScrollView::CreatePooledItem(bool isSelf) {
  const std::string& prefab = isSelf ? selfMessagePrefab : otherMessagePrefab;
  if (prefab.empty()) return;
  engine::Transform* parent = _content ? static_cast<engine::Transform*>(_content.get()) : &transform();
  engine::GameObject* row = engine::Prefabs::Instantiate(prefab, parent);
  if (row == nullptr) return;
  row->SetName(isSelf ? "SelfMessage (Pooled)" : "OtherMessage (Pooled)");
  row->SetActive(false);
  ChatMessageItem* item = row->GetComponent<ChatMessageItem>();
  // A row that can't show messages is destroyed at once, so it doesn't linger under the content
  // outside both pools.
  if (item == nullptr) {
    engine::Debug::LogError("[InfiniteChatScrollView] Prefab must have a ChatMessageItem component! " + prefab);
    engine::Object::DestroyImmediate(row);
    return;
  }
  item->Initialize();
  (isSelf ? _selfMessagePool : _otherMessagePool).emplace_back(item);
}

ChatMessageItem* InfiniteChatScrollView::GetPooledItem(bool isSelf) {
  auto& pool = isSelf ? _selfMessagePool : _otherMessagePool;
  // Rows destroyed from outside read as empty and are skipped.
  auto take = [&pool]() -> ChatMessageItem* {
    while (!pool.empty()) {
      ChatMessageItem* item = pool.front().get();
      pool.pop_front();
      if (item != nullptr) return item;
    }
    return nullptr;
  };
  ChatMessageItem* item = take();
  // The pool grows only when it has run dry. With poolGrowSize at 0 the result is then null, and
  // the message is left without a row.
  if (item == nullptr && poolGrowSize > 0) {
    for (int i = 0; i < poolGrowSize; ++i) CreatePooledItem(isSelf);
    item = take();
  }
  if (item != nullptr) item->gameObject().SetActive(true);
  return item;
}

void InfiniteChatScrollView::RecycleItem(ChatMessageItem* item) {
  if (item == nullptr) return;
  // Dropped before OnRecycle, so nothing raised while the row is emptied reaches the list.
  item->OnHeightChanged.RemoveAllListeners();
  item->OnRecycle();
  item->gameObject().SetActive(false);
  // The pool is picked by the name given in CreatePooledItem. Renaming a row so that it gains or
  // loses "Self" would file it with the wrong prefab's rows.
  const bool isSelf = item->gameObject().name().find("Self") != std::string::npos;
  (isSelf ? _selfMessagePool : _otherMessagePool).emplace_back(item);
}

void InfiniteChatScrollView::SetDataProvider(IChatDataProvider* provider) {
  _dataProvider = provider;
  // Recycles the rows on screen first, so none goes on showing a message of the previous provider.
  RefreshAll();
  if (_dataProvider != nullptr && _dataProvider->GetMessageCount() > 0) {
    // The viewport's size decides which rows are needed, so the layout is brought up to date
    // before the first pass.
    engine::Canvas::ForceUpdateCanvases();
    UpdateVisibleItems();
  }
}

void InfiniteChatScrollView::RefreshAll() {
  Clear();
  if (_dataProvider == nullptr) return;
  _messageHeights.assign(static_cast<std::size_t>(std::max(0, _dataProvider->GetMessageCount())), kEstimatedHeight);
  UpdateContentHeight();
  MarkDirty();
}

void InfiniteChatScrollView::AppendMessage(bool scrollToBottom) {
  if (_dataProvider == nullptr) return;
  // Heights must not outnumber the provider's messages, so a call made before the provider has the
  // new message does nothing. Each call adds one entry, even when the provider is several ahead.
  if (static_cast<int>(_messageHeights.size()) >= _dataProvider->GetMessageCount()) return;
  _messageHeights.push_back(kEstimatedHeight);
  UpdateContentHeight();
  MarkDirty();
  if (scrollToBottom && autoScrollOnNewMessage) ScrollToBottom(true);
}

void InfiniteChatScrollView::AppendMessages(int count, bool scrollToBottom) {
  if (count <= 0 || _dataProvider == nullptr) return;
  // The count is taken as given and must match what the provider gained, since the content height
  // is summed from these entries.
  _messageHeights.insert(_messageHeights.end(), static_cast<std::size_t>(count), kEstimatedHeight);
  UpdateContentHeight();
  MarkDirty();
  if (scrollToBottom) ScrollToBottom(true);
}

void InfiniteChatScrollView::ScrollToBottom(bool /*immediate*/) {
  // The content has just grown in the append paths; the layout is updated first so that position
  // 0, the bottom, refers to the new height.
  engine::Canvas::ForceUpdateCanvases();
  if (engine::ScrollRect* scroll = _scrollRect.get()) scroll->SetVerticalNormalizedPosition(0.0f);
  MarkDirty();
}

void InfiniteChatScrollView::Clear() {
  for (ChatMessageItem* item : _activeItems) RecycleItem(item);
  _activeItems.clear();
  _messageHeights.clear();
  _firstVisibleIndex = -1;
  _lastVisibleIndex = -1;
  UpdateContentHeight();
}

float InfiniteChatScrollView::ContentHeight() const {
  float height = paddingTop + paddingBottom;
  for (float h : _messageHeights) height += h;
  // Spacing lies between rows only: paddings of 10 and 10, heights 100 and 60 and a spacing of 5
  // give 20 + 160 + 5 = 185.
  if (!_messageHeights.empty()) height += spacing * static_cast<float>(_messageHeights.size() - 1);
  return height;
}

void InfiniteChatScrollView::UpdateContentHeight() {
  if (engine::RectTransform* content = _content.get()) {
    content->SetSizeWithCurrentAnchors(engine::Axis::Vertical, ContentHeight());
  }
}

float InfiniteChatScrollView::ScrollOffset() const {
  const engine::RectTransform* content = _content.get();
  return content != nullptr ? content->anchoredPosition().y : 0.0f;
}

void InfiniteChatScrollView::SetScrollOffset(float offset) {
  if (engine::RectTransform* content = _content.get()) {
    engine::Vector2 position = content->anchoredPosition();
    position.y = offset;
    content->SetAnchoredPosition(position);
  }
}

void InfiniteChatScrollView::UpdateVisibleItems() {
  if (_dataProvider == nullptr || !_viewport || !_content) return;
  // The two counts can differ between a change in the provider and the matching append; the
  // smaller keeps both lookups in range.
  const int count = std::min(_dataProvider->GetMessageCount(), static_cast<int>(_messageHeights.size()));
  if (count <= 0) {
    for (ChatMessageItem* item : _activeItems) RecycleItem(item);
    _activeItems.clear();
    return;
  }
  const float s = ScrollOffset();
  const float v = _viewport->rect().height;
  int first = -1;
  int last = -1;
  float y = paddingTop;
  for (int i = 0; i < count; ++i) {
    const float h = _messageHeights[static_cast<std::size_t>(i)];
    // A row counts when it touches the viewport widened by the margin on both sides. At offset
    // 1000 with a viewport 600 high, its bottom must be at least 1000 less the margin and its top
    // at most 1600 plus the margin.
    if (y + h >= s - kBandMargin && y <= s + v + kBandMargin) {
      if (first < 0) first = i;
      last = i;
    }
    y += h + spacing;
  }
  // No row touches the band when the list is scrolled far past an end; the nearest end's row is
  // then kept.
  if (first < 0) first = last = s <= paddingTop ? 0 : count - 1;

  // Walked backwards, so erasing an entry doesn't shift those still to be visited.
  for (std::size_t k = _activeItems.size(); k-- > 0;) {
    ChatMessageItem* item = _activeItems[k];
    if (item->CurrentIndex < first || item->CurrentIndex > last) {
      RecycleItem(item);
      _activeItems.erase(_activeItems.begin() + static_cast<std::ptrdiff_t>(k));
    }
  }
  for (int i = first; i <= last; ++i) {
    const bool shown = std::any_of(_activeItems.begin(), _activeItems.end(),
                                   [i](const ChatMessageItem* item) { return item->CurrentIndex == i; });
    if (!shown) CreateVisibleItem(i);
  }
  // Comes after the rows are made, because each new row may have replaced an estimated height with
  // a measured one and so moved everything below it.
  UpdateItemPositions();
  UpdateContentHeight();
  _firstVisibleIndex = first;
  _lastVisibleIndex = last;
}

void InfiniteChatScrollView::CreateVisibleItem(int index) {
  ChatMessageItem* item = GetPooledItem(_dataProvider->IsMessageFromSelf(index));
  if (item == nullptr) {
    engine::Debug::LogError("[InfiniteChatScrollView] Failed to get pooled item!");
    return;
  }
  item->SetData(_dataProvider->GetMessage(index), index);
  item->gameObject().SetActive(true);
  // The row's height is read on the next line, so its layout must be settled now and not at the
  // end of the frame.
  if (engine::RectTransform* rect = item->rectTransform()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
  _messageHeights[static_cast<std::size_t>(index)] = item->Height();
  item->OnHeightChanged.RemoveAllListeners();
  engine::Handle<InfiniteChatScrollView> self(this);
  // Added after the row is filled, so height events raised by the filling don't reach the list;
  // the measurement above already covers them.
  item->OnHeightChanged.AddListener([self](ChatMessageItem* changed) {
    if (InfiniteChatScrollView* list = self.get()) list->OnItemHeightChanged(changed);
  });
  _activeItems.push_back(item);
}

void InfiniteChatScrollView::UpdateItemPositions() {
  const float width = _viewport ? _viewport->rect().width : 0.0f;
  float y = paddingTop;
  for (std::size_t i = 0; i < _messageHeights.size(); ++i) {
    const float h = _messageHeights[i];
    for (ChatMessageItem* item : _activeItems) {
      if (item->CurrentIndex != static_cast<int>(i)) continue;
      engine::RectTransform* rect = item->rectTransform();
      if (rect == nullptr) break;
      rect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
      // Anchored and pivoted at the top, a row's distance y from the content's top becomes a
      // position of -y. With a top padding of 10, a first row of 100 and a spacing of 5, the
      // second row stands at -115.
      rect->SetPivot({0.5f, 1.0f});
      rect->SetAnchoredPosition({0.0f, -y});
      rect->SetSizeWithCurrentAnchors(engine::Axis::Vertical, h);
      if (forceFullWidth) rect->SetSizeWithCurrentAnchors(engine::Axis::Horizontal, width);
      break;
    }
    // Messages without a row still take up their height, which keeps the visible rows at their
    // true places.
    y += h + spacing;
  }
}

void InfiniteChatScrollView::OnItemHeightChanged(ChatMessageItem* item) {
  if (item == nullptr || !_content) return;
  const int index = item->CurrentIndex;
  if (index < 0 || index >= static_cast<int>(_messageHeights.size())) return;
  const float height = item->Height();
  // Changes under half a unit are ignored, so rounding doesn't cause a new layout.
  if (std::abs(height - _messageHeights[static_cast<std::size_t>(index)]) < 0.5f) return;
  // Both values must be read before the height is stored, as the shift below is the difference
  // between the old and new content heights.
  const float h0 = ContentHeight();
  const float s0 = ScrollOffset();
  _messageHeights[static_cast<std::size_t>(index)] = height;
  UpdateContentHeight();
  UpdateItemPositions();
  const engine::ScrollRect* scroll = _scrollRect.get();
  // Moving the offset by the growth keeps the distance to the list's end. A row going from 80 to
  // 120 at offset 300 gives 340. When the list is at its bottom the offset is left alone.
  if (scroll != nullptr && scroll->verticalNormalizedPosition() > 0.01f) SetScrollOffset(s0 + (ContentHeight() - h0));
}

}  // namespace game
