// Draws an object's renderers and those below it as one unit at the group's sorting layer and
// order.
#pragma once

#include <string>

#include "engine/objects/Component.h"

namespace engine {

class SortingGroup : public Component {
 public:
  const std::string& sortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

 private:
  std::string sortingLayerName_ = "Default";
  int sortingOrder_ = 0;
};

}  // namespace engine
