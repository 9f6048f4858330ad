// A small pop-up menu of option rows that opens next to the element that was tapped and
// shrinks away when closed. The dialog manager owns one, behind which it shows a full-screen
// back-screen button.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/math/Vector2.h"
#include "tween/Tweener.h"

namespace engine {
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

class OverlayOption : public engine::Component {
 public:
  struct OptionItem {
    std::string title;
    std::function<void()> callback;  // may be empty
  };

  // Seconds of the opening animation; closing takes half of it.
  float animationDuration = 0.2f;
  // The menu panel that is placed, scaled and shown.
  engine::Handle<engine::RectTransform> _rectTransform;
  // Resource path of the row template: an object with a text somewhere under it and, normally,
  // a button. Rows are built from it, as templates are.
  std::string _itemTemplate;
  // Where rows go; the panel itself when empty.
  engine::Handle<engine::Transform> _itemsContainer;
  // The rows of the last opening.
  std::vector<engine::Handle<engine::GameObject>> _spawnedItems;

  // Next to `sourceRect` (the centre of the screen, with a warning, when it is null or cannot
  // be placed).
  void OpenAt(const engine::RectTransform* sourceRect, const std::string& title,
              std::function<void()> callback);
  void OpenAt(const engine::RectTransform* sourceRect, const std::vector<OptionItem>& items);
  // At the panel's anchored position `position`.
  void OpenAt(engine::Vector2 position, const std::string& title, std::function<void()> callback);
  void OpenAt(engine::Vector2 position, const std::vector<OptionItem>& items);
  // Shrinks the menu away, then removes its rows, runs `onComplete` and hides the panel.
  void Close(std::function<void()> onComplete);
  void ClearSpawnedItems();
  void PopulateItems(const std::vector<OptionItem>& items);
  engine::Transform* ResolveItemsContainer() const;

  // Where the panel opens for a source rectangle.
  engine::Vector2 PositionNextTo(const engine::RectTransform* sourceRect) const;

 private:
  // The running open or close animation; replaced by the next one.
  tween::TweenerPtr scaleTween_;
};

}  // namespace game
