// A sprite mask: the sprite's shape shows or hides the sprite renderers that interact with
// masks; with a custom range it acts only on renderers between its back and front sorting
// orders (back exclusive, front inclusive).
#pragma once

#include <optional>
#include <string>

#include "engine/objects/Component.h"
#include "engine/render/SpriteRef.h"

namespace engine {

class SpriteMask : public Component {
 public:
  const std::optional<SpriteRef>& sprite() const { return sprite_; }
  void SetSprite(std::optional<SpriteRef> sprite) { sprite_ = std::move(sprite); }
  float alphaCutoff() const { return alphaCutoff_; }
  void SetAlphaCutoff(float cutoff) { alphaCutoff_ = cutoff; }

  bool isCustomRangeActive() const { return isCustomRangeActive_; }
  void SetIsCustomRangeActive(bool active) { isCustomRangeActive_ = active; }
  const std::string& frontSortingLayerName() const { return frontSortingLayerName_; }
  void SetFrontSortingLayerName(std::string name) { frontSortingLayerName_ = std::move(name); }
  int frontSortingOrder() const { return frontSortingOrder_; }
  void SetFrontSortingOrder(int order) { frontSortingOrder_ = order; }
  const std::string& backSortingLayerName() const { return backSortingLayerName_; }
  void SetBackSortingLayerName(std::string name) { backSortingLayerName_ = std::move(name); }
  int backSortingOrder() const { return backSortingOrder_; }
  void SetBackSortingOrder(int order) { backSortingOrder_ = order; }

 private:
  std::optional<SpriteRef> sprite_;
  float alphaCutoff_ = 0.2f;
  bool isCustomRangeActive_ = false;
  std::string frontSortingLayerName_ = "Default";
  int frontSortingOrder_ = 0;
  std::string backSortingLayerName_ = "Default";
  int backSortingOrder_ = 0;
};

}  // namespace engine
