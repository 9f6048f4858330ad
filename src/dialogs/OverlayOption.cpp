// The option menu: placing it next to its source, its rows and its scale animation.
#include "dialogs/OverlayOption.h"

#include <utility>

#include "engine/system/Debug.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Prefabs.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "tween/TransformTweens.h"

namespace game {

// Opens a small menu of option rows at a point and scales it in and out. The overloads that take a
// source rectangle or a single title all funnel into the one with a position and a list, which
// replaces the old rows, places the panel and starts the tween. Close shrinks the panel and clears
// the rows when the tween ends. Both directions share scaleTween_, so each kills the running
// animation before starting its own.
void OverlayOption::OpenAt(const engine::RectTransform* sourceRect, const std::string& title,
                           std::function<void()> callback) {
  OpenAt(sourceRect, std::vector<OptionItem>{{title, std::move(callback)}});
}

void OverlayOption::OpenAt(const engine::RectTransform* sourceRect,
                           const std::vector<OptionItem>& items) {
  OpenAt(PositionNextTo(sourceRect), items);
}

void OverlayOption::OpenAt(engine::Vector2 position, const std::string& title,
                           std::function<void()> callback) {
  OpenAt(position, std::vector<OptionItem>{{title, std::move(callback)}});
}

// Goes from the source's world position to a screen point and on to the local space of the panel's
// parent. Every failure logs a warning and gives {0, 0}.
engine::Vector2 OverlayOption::PositionNextTo(const engine::RectTransform* sourceRect) const {
  if (sourceRect == nullptr || !sourceRect->alive()) {
    engine::Debug::LogWarning("OverlayOption: sourceRect is null, falling back to center position");
    return {0, 0};
  }
  const engine::Canvas* canvas = engine::Canvas::Of(gameObject());
  if (canvas == nullptr || canvas->renderMode() == engine::RenderMode::WorldSpace) {
    engine::Debug::LogWarning("OverlayOption: No valid canvas found or WorldSpace canvas, falling back");
    return {0, 0};
  }
  // Interface world points are screen pixels on canvases drawn over the screen or through a camera.
  const engine::Vector2 screenPoint = engine::RectTransformUtility::WorldToScreenPoint(sourceRect->position());
  // Null when there is no panel, no parent, or a parent that is not a RectTransform; all three end
  // in the fallback.
  const engine::RectTransform* parent =
      _rectTransform ? dynamic_cast<const engine::RectTransform*>(_rectTransform->parent()) : nullptr;
  if (parent != nullptr) {
    if (auto local = engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*parent, screenPoint)) {
      return *local;
    }
  }
  engine::Debug::LogWarning("OverlayOption: Failed to convert screen point to local point");
  return {0, 0};
}

void OverlayOption::OpenAt(engine::Vector2 position, const std::vector<OptionItem>& items) {
  // Leaves before anything is cleared, so an empty list keeps a menu that is already open as it
  // was.
  if (items.empty()) {
    engine::Debug::LogWarning("OverlayOption: No option items provided");
    return;
  }
  ClearSpawnedItems();
  PopulateItems(items);
  if (!_rectTransform) return;
  engine::RectTransform& panel = *_rectTransform;
  if (scaleTween_) scaleTween_->Kill();  // a close still running must not hide the new rows
  panel.SetAnchoredPosition(position);
  // Starts from nothing on every opening, even if a killed close left the panel half shrunk.
  panel.SetLocalScale({0, 0, 0});
  panel.gameObject().SetActive(true);
  scaleTween_ = tween::DOScale(panel, 1.0f, animationDuration);
  // OutBack runs a little past full size before it settles at 1.
  scaleTween_->SetEase(tween::Ease::OutBack);
}

void OverlayOption::Close(std::function<void()> onComplete) {
  // With no panel to animate, the rows go and the callback runs at once instead of after a tween.
  if (!_rectTransform) {
    ClearSpawnedItems();
    if (onComplete) onComplete();
    return;
  }
  engine::RectTransform& panel = *_rectTransform;
  if (scaleTween_) scaleTween_->Kill();
  // Closing takes half the opening time: a duration of 0.3 s would close in 0.15 s.
  scaleTween_ = tween::DOScale(panel, 0.0f, animationDuration * 0.5f);
  // The menu or the panel may be destroyed while the tween runs, so each is checked on its own at
  // the end; the caller's callback runs either way.
  engine::Handle<OverlayOption> self(this);
  engine::Handle<engine::RectTransform> panelHandle(&panel);
  scaleTween_->SetEase(tween::Ease::OutBack).OnComplete([self, panelHandle, onComplete = std::move(onComplete)] {
    if (OverlayOption* menu = self.get()) menu->ClearSpawnedItems();
    if (onComplete) onComplete();
    if (engine::RectTransform* p = panelHandle.get()) p->gameObject().SetActive(false);
  });
}

void OverlayOption::ClearSpawnedItems() {
  for (const auto& row : _spawnedItems) {
    if (engine::GameObject* go = row.get()) {
      // Out of the layout at once; freed at the end of the frame, as a row may be mid-click.
      go->SetActive(false);
      engine::Object::Destroy(go);
    }
  }
  _spawnedItems.clear();
}

void OverlayOption::PopulateItems(const std::vector<OptionItem>& items) {
  if (_itemTemplate.empty() || !engine::Prefabs::Exists(_itemTemplate)) {
    engine::Debug::LogError("OverlayOption: _itemTemplate is not assigned");
    return;
  }
  engine::Transform* container = ResolveItemsContainer();
  if (container == nullptr) {
    engine::Debug::LogError("OverlayOption: items container is missing");
    return;
  }
  for (const OptionItem& item : items) {
    // A row that cannot be made is skipped and the rest are still added.
    engine::GameObject* row = engine::Prefabs::Instantiate(_itemTemplate, container);
    if (row == nullptr) continue;
    row->SetActive(true);
    // Recorded before it is filled in, so ClearSpawnedItems finds it whatever components it lacks.
    _spawnedItems.emplace_back(row);
    if (auto* label = row->GetComponentInChildren<engine::Text>(engine::Inactive::Include)) {
      label->SetText(item.title);
    }
    if (auto* button = row->GetComponent<engine::Button>()) {
      // Drops listeners that came with the template, so a click runs just this item's callback. An
      // item without one still shows but does nothing.
      button->onClick.RemoveAllListeners();
      if (item.callback) button->onClick.AddListener(item.callback);
    }
  }
}

// A dedicated container wins; without one the rows go straight into the panel, and null means that
// neither is set.
engine::Transform* OverlayOption::ResolveItemsContainer() const {
  if (_itemsContainer) return _itemsContainer.get();
  return _rectTransform ? static_cast<engine::Transform*>(_rectTransform.get()) : nullptr;
}

}  // namespace game
