// Base of everything drawn in the scene: drawn while enabled on an active object, ordered by
// sorting layer then order in layer, with the materials it owns.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/render/Material.h"

namespace engine {

class Renderer : public Component {
 public:
  ~Renderer() override;

  const std::string& sortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // The first material; a renderer without one gets a default material here.
  Material& material();
  std::vector<Material*> materials() const;
  // A new material with the given name, appended; declare its properties on the result.
  Material& AddMaterial(std::string name);

 protected:
  Renderer() = default;

 private:
  std::string sortingLayerName_ = "Default";
  int sortingOrder_ = 0;
  std::vector<std::unique_ptr<Material>> materials_;
};

}  // namespace engine
