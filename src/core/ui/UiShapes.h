// Building interface trees in code: named rectangles, stretched or placed, filled with a colour
// or a picture, and labels.
#pragma once

#include <optional>
#include <string>

#include "core/ui/UiRects.h"
#include "engine/math/Color.h"
#include "engine/render/SpriteRef.h"
#include "engine/objects/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

class TextLabel;

enum class TextWrap { Overflow, Wrap };

class UiShapes {
 public:
  // The same as core/UiRects' MakeRect and Stretch, for screens written against this class.
  static engine::RectTransform& Rect(const std::string& name, engine::Transform& parent) {
    return MakeRect(name, parent);
  }
  // Fills its parent.
  static void Stretch(engine::RectTransform& rect) { game::Stretch(rect); }
  // A rectangle of `size` centred at `position` from its anchor (the parent's centre unless
  // `anchor` says otherwise, in fractions of the parent).
  static engine::RectTransform& Place(const std::string& name, engine::Transform& parent, engine::Vector2 size,
                                      engine::Vector2 position, engine::Vector2 anchor = {0.5f, 0.5f});
  // An image that takes no touches.
  static engine::Image& Fill(engine::RectTransform& rect, engine::Color color,
                             std::optional<engine::SpriteRef> sprite = std::nullopt);
  // A centred label that takes no touches; a wrapping one breaks its lines at its width.
  static TextLabel& Label(engine::RectTransform& rect, int fontSize, engine::Color color,
                          TextWrap wrap = TextWrap::Overflow);
  // A screen-space canvas of the interface layer as a root object, scaled to the screen.
  static engine::RectTransform& RootCanvas(const std::string& name, int sortingOrder);
  // The interface was laid out for 1080 x 1920; other screens scale it to fit.
  static float CanvasScale();
};

}  // namespace game
