// Base of drawn interface elements (images, texts): the colour, the tint that transitions of
// buttons and toggles put over it, its material, and whether it catches pointer hits.
#pragma once

#include <memory>

#include "engine/math/Color.h"
#include "engine/objects/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

class Canvas;
class Material;
class RectTransform;

// Which clock a timed colour change follows.
enum class FadeClock { Scaled, Unscaled };

class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool value) { raycastTarget_ = value; }

  // The tint multiplied over the colour; moves to `target` over `duration` seconds (at once
  // for 0).
  Color tint() const { return tint_; }
  void CrossFadeColor(Color target, float duration, FadeClock clock = FadeClock::Unscaled);
  // The colour a player sees: colour x tint, alpha also times the canvas groups above.
  Color visibleColor() const;

  // A material of its own; null while it is drawn with the interface's default one. A
  // material is an asset: other graphics, and whoever took it off, may hold the same one.
  Material* material() const { return material_.get(); }
  const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
  // Null takes it off.
  void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

  // Null when the object was not made with a RectTransform.
  RectTransform* rectTransform() const;
  // The nearest enabled canvas at or above the object.
  Canvas* canvas() const;
  // Whether a screen point falls on this element (raycast target, rectangle, canvas groups).
  virtual bool Raycast(Vector2 screenPoint) const;

 protected:
  void Update() override;

 private:
  Color color_ = Color::white();
  bool raycastTarget_ = true;
  std::shared_ptr<Material> material_;
  Color tint_ = Color::white();
  Color fadeFrom_ = Color::white();
  Color fadeTo_ = Color::white();
  float fadeDuration_ = 0.0f;
  float fadeElapsed_ = 0.0f;
  FadeClock fadeClock_ = FadeClock::Unscaled;
};

}  // namespace engine
