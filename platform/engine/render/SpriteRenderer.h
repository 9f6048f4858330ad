// A sprite in the scene: which sprite (by name), its colour with alpha, flips, sorting and how
// sprite masks cut it. No sprite draws nothing.
#pragma once

#include <optional>
#include <string>

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteMaskInteraction.h"
#include "engine/render/SpriteRef.h"

namespace engine {

class SpriteRenderer : public Renderer {
 public:
  const std::optional<SpriteRef>& sprite() const { return sprite_; }
  void SetSprite(std::optional<SpriteRef> sprite) { sprite_ = std::move(sprite); }
  // The sprite's name, empty without one.
  std::string spriteName() const { return sprite_ ? sprite_->name : std::string(); }

  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  bool flipX() const { return flipX_; }
  void SetFlipX(bool flip) { flipX_ = flip; }
  bool flipY() const { return flipY_; }
  void SetFlipY(bool flip) { flipY_ = flip; }
  SpriteMaskInteraction maskInteraction() const { return maskInteraction_; }
  void SetMaskInteraction(SpriteMaskInteraction m) { maskInteraction_ = m; }

 private:
  std::optional<SpriteRef> sprite_;
  Color color_ = Color::white();
  bool flipX_ = false;
  bool flipY_ = false;
  SpriteMaskInteraction maskInteraction_ = SpriteMaskInteraction::None;
};

}  // namespace engine
