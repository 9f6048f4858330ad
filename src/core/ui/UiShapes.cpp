// Building interface trees in code.
#include "core/ui/UiShapes.h"

#include <algorithm>

#include "core/text/TextLabel.h"
#include "core/config/UIConfig.h"
#include "engine/objects/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"

namespace game {

engine::RectTransform& UiShapes::Place(const std::string& name, engine::Transform& parent, engine::Vector2 size,
                                       engine::Vector2 position, engine::Vector2 anchor) {
  engine::RectTransform& rect = Rect(name, parent);
  // Both anchors sit on one point, so the size delta is the rectangle's full size; with anchors
  // apart it would be added to the span between them.
  rect.SetAnchors(anchor, anchor);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return rect;
}

engine::Image& UiShapes::Fill(engine::RectTransform& rect, engine::Color color,
                              std::optional<engine::SpriteRef> sprite) {
  auto& image = rect.gameObject().AddComponent<engine::Image>();
  image.SetColor(color);
  if (sprite) image.SetSprite(std::move(sprite));
  // Takes no taps, so a picture laid over a control does not block it. A caller that wants taps
  // must turn this back on.
  image.SetRaycastTarget(false);
  return image;
}

TextLabel& UiShapes::Label(engine::RectTransform& rect, int fontSize, engine::Color color, TextWrap wrap) {
  auto& label = rect.gameObject().AddComponent<TextLabel>();
  label.SetFontSize(fontSize);
  label.SetColor(color);
  label.SetAlignment(engine::TextAnchor::MiddleCenter);
  label.SetHorizontalOverflow(wrap == TextWrap::Wrap ? engine::HorizontalWrapMode::Wrap
                                                     : engine::HorizontalWrapMode::Overflow);
  // Text taller than its rectangle runs on past the edge instead of being cut off.
  label.SetVerticalOverflow(engine::VerticalWrapMode::Overflow);
  label.SetRaycastTarget(false);
  return label;
}

engine::RectTransform& UiShapes::RootCanvas(const std::string& name, int sortingOrder) {
  auto& go = engine::GameObject::Create<engine::RectTransform>(name);
  auto& canvas = go.AddComponent<engine::Canvas>();
  canvas.SetSortingLayerName(std::string(UIConfig::SORTING_LAYER_UI));
  canvas.SetSortingOrder(sortingOrder);
  // Taken once, when the canvas is made; a later change of screen size does not reach it from
  // here.
  canvas.SetScaleFactor(CanvasScale());
  // Without a raycaster the controls under this canvas would get no taps.
  go.AddComponent<engine::GraphicRaycaster>();
  return static_cast<engine::RectTransform&>(go.transform());
}

float UiShapes::CanvasScale() {
  // The smaller ratio wins, so a 1080 by 1920 layout fits both ways: 1080 by 2400 gives 1, and 540
  // by 1920 gives 0.5.
  const float scale = std::min(static_cast<float>(engine::Screen::width()) / 1080.0f,
                               static_cast<float>(engine::Screen::height()) / 1920.0f);
  // A screen with no size yet would give 0 and shrink everything to nothing, so 1 is used.
  return scale > 0.0f ? scale : 1.0f;
}

}  // namespace game
