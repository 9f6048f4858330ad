// Mirroring a part of the interface for the language's reading order.
#include "core/ui/ReadingOrder.h"

#include "core/text/LanguageConfig.h"
#include "engine/objects/GameObject.h"
#include "engine/system/SystemLanguage.h"
#include "engine/ui/HorizontalLayoutGroup.h"

namespace game {

namespace {

// Reads an alignment as row times three plus column, and flips only the column. Value 3 is row 1,
// column 0, and becomes 5; value 4 sits in the middle column and stays 4.
engine::TextAnchor Mirrored(engine::TextAnchor a) {
  const int row = static_cast<int>(a) / 3;
  const int column = static_cast<int>(a) % 3;
  return static_cast<engine::TextAnchor>(row * 3 + (2 - column));
}

}  // namespace

// The language value Unknown is the one that counts as right to left here; any other value makes
// Apply mirror.
bool ReadingOrder::RightToLeft() { return LanguageConfig::GetCurrentLanguage() == engine::SystemLanguage::Unknown; }

ReadingOrder& ReadingOrder::On(engine::GameObject& part, Kind kind) {
  ReadingOrder* order = part.GetComponent<ReadingOrder>();
  if (order == nullptr) {
    order = &part.AddComponent<ReadingOrder>();
  } else {
    // The part has grown since: back to its drawn layout, then taken as it is now.
    order->Restore();
  }
  // The kind must be set before Apply, whose first run records children only for a Mirror.
  order->kind = kind;
  order->Apply();
  return *order;
}

void ReadingOrder::Restore() {
  for (const Placed& p : placed_) {
    if (engine::RectTransform* rect = p.rect.get()) {
      rect->SetAnchors(p.anchorMin, p.anchorMax);
      // Only x is put back; the y of pivot and position is read live, so a vertical change made
      // since is kept.
      rect->SetPivot({p.pivot, rect->pivot().y});
      engine::Vector2 at = rect->anchoredPosition();
      at.x = p.x;
      rect->SetAnchoredPosition(at);
    }
  }
  for (const Aligned& a : aligned_) {
    if (engine::Text* text = a.text.get()) text->SetAlignment(a.alignment);
  }
  // Record appends to these lists, so they are emptied first, or a child would be held twice.
  // Clearing the flag makes the next Apply record afresh.
  placed_.clear();
  aligned_.clear();
  recorded_ = false;
}

void ReadingOrder::Awake() {
  const engine::Handle<ReadingOrder> self(this);
  subscription_ = LanguageConfig::OnLocalize.Add([self] {
    if (ReadingOrder* order = self.get()) order->Apply();
  });
}

void ReadingOrder::OnDestroy() {
  if (subscription_ != 0) LanguageConfig::OnLocalize.Remove(subscription_);
  subscription_ = 0;
}

void ReadingOrder::Record() {
  // Set before the kind is tested, so a Row, which has nothing to store, also counts as recorded.
  recorded_ = true;
  if (kind != Kind::Mirror) return;
  engine::Transform& self = transform();
  for (int i = 0; i < self.childCount(); ++i) {
    auto* rect = dynamic_cast<engine::RectTransform*>(self.GetChild(i));
    if (rect == nullptr) continue;
    placed_.push_back({rect, rect->anchoredPosition().x, rect->anchorMin(), rect->anchorMax(), rect->pivot().x});
    if (auto* text = rect->gameObject().GetComponent<engine::Text>()) aligned_.push_back({text, text->alignment()});
  }
}

void ReadingOrder::Apply() {
  if (!recorded_) Record();
  const bool mirror = !RightToLeft();
  if (kind == Kind::Row) {
    if (auto* row = gameObject().GetComponent<engine::HorizontalLayoutGroup>()) row->SetReverseArrangement(!mirror);
    return;
  }
  for (const Placed& p : placed_) {
    engine::RectTransform* rect = p.rect.get();
    if (rect == nullptr) continue;
    engine::Vector2 at = rect->anchoredPosition();
    // Worked out from the recorded x, not the current one: 40 gives -40 however often this runs.
    // An x set from outside after recording is therefore overwritten.
    at.x = mirror ? -p.x : p.x;
    if (mirror) {
      // The two anchors swap roles as they are mirrored: a span from 0.1 to 0.4 becomes 0.6 to
      // 0.9. Without the swap the minimum would lie above the maximum.
      rect->SetAnchors({1.0f - p.anchorMax.x, p.anchorMin.y}, {1.0f - p.anchorMin.x, p.anchorMax.y});
      rect->SetPivot({1.0f - p.pivot, rect->pivot().y});
    } else {
      rect->SetAnchors(p.anchorMin, p.anchorMax);
      rect->SetPivot({p.pivot, rect->pivot().y});
    }
    rect->SetAnchoredPosition(at);
  }
  for (const Aligned& a : aligned_) {
    if (engine::Text* text = a.text.get()) text->SetAlignment(mirror ? Mirrored(a.alignment) : a.alignment);
  }
}

}  // namespace game
