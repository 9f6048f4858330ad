// Interface rectangles for screens built in code.
#include "core/ui/UiRects.h"

#include "engine/objects/GameObject.h"

namespace game {

engine::RectTransform& MakeRect(const std::string& name, engine::Transform& parent) {
  auto& go = engine::GameObject::Create<engine::RectTransform>(name, &parent);
  // The cast holds because the object was created with a RectTransform as its transform.
  return static_cast<engine::RectTransform&>(go.transform());
}

void Stretch(engine::RectTransform& rect, float left, float right, float top, float bottom) {
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetOffsetMin({left, bottom});
  // The upper offset is measured from the parent's top right corner, so insets are negated: right
  // 20 gives x -20.
  rect.SetOffsetMax({-right, -top});
}

}  // namespace game
