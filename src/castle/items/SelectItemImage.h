// The segmented arrow of the table-driven items: one segment more for each eighth of the press.
#pragma once

#include <string_view>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"

namespace engine {
class Image;
}

namespace game {

class SelectItemImage : public engine::Component {
 public:
  static constexpr std::string_view kPrefabPath = "Prefabs/UI/SelectItemImage";

  std::vector<engine::Handle<engine::Image>> showImageArray;

  // Shown; segment i is lit when trunc(percent x 8) >= i.
  void Enter(float percent);

 protected:
  void Awake() override;
};

}  // namespace game
