// An interface picture: a sprite (or none: a plain coloured rectangle), how it fills its
// rectangle, and for filled images how much of it shows.
#pragma once

#include <optional>
#include <utility>

#include "engine/render/SpriteRef.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

class Image : public Graphic, public ILayoutElement {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

  const std::optional<SpriteRef>& sprite() const { return sprite_; }
  void SetSprite(std::optional<SpriteRef> sprite);
  Type type() const { return type_; }
  void SetType(Type type) { type_ = type; }
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method) { fillMethod_ = method; }
  float fillAmount() const { return fillAmount_; }
  // Clamped into 0..1.
  void SetFillAmount(float amount);
  // Which edge or corner filling starts from (0 = left / bottom for linear fills).
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin) { fillOrigin_ = origin; }
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool value) { fillClockwise_ = value; }
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool value) { preserveAspect_ = value; }

  // The sprite's picture size in pixels; nullopt without a sprite or an image file to read
  // (a generated shape has no size of its own).
  std::optional<Vector2> nativeSize() const;
  // Sizes the rectangle to the native size; nothing when there is none.
  void SetNativeSize();

  float preferredWidth() const override;
  float preferredHeight() const override;

 private:
  std::optional<SpriteRef> sprite_;
  // The picture's size, read once per sprite (layout asks every frame).
  mutable std::optional<std::optional<Vector2>> nativeSize_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  float fillAmount_ = 1.0f;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
};

}  // namespace engine
