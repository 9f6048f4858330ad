// Building interface trees in code: named rectangles, stretched or placed, filled with a colour
// or a picture, and labels.
#pragma once

#include <optional>
#include <string>

#include "engine/Color.h"
#include "engine/SpriteRef.h"
#include "engine/Transform.h"
#include "engine/Vector2.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

class TextLabel;

class UiShapes {
 public:
  static engine::RectTransform& Rect(const std::string& name, engine::Transform& parent);
  // Fills its parent.
  static void Stretch(engine::RectTransform& rect);
  // A rectangle of `size` centred at `position` from its anchor (the parent's centre unless
  // `anchor` says otherwise, in fractions of the parent).
  static engine::RectTransform& Place(const std::string& name, engine::Transform& parent, engine::Vector2 size,
                                      engine::Vector2 position, engine::Vector2 anchor = {0.5f, 0.5f});
  // An image that takes no touches.
  static engine::Image& Fill(engine::RectTransform& rect, engine::Color color,
                             std::optional<engine::SpriteRef> sprite = std::nullopt);
  // A centred label that takes no touches.
  static TextLabel& Label(engine::RectTransform& rect, int fontSize, engine::Color color);
  // The interface was laid out for 1080 x 1920; other screens scale it to fit.
  static float CanvasScale();
};

}  // namespace game
