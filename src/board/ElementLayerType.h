// Sorting orders of the board's drawing layers, back to front.
#pragma once

namespace game {

enum class ElementLayerType : int {
  baseLayer = 2,
  lastLayer = 3,     // vase objects
  bottomLayer = 10,  // ice, grass, belts and cat paths
  middleLayer = 15,  // pieces
  topLayer = 35,     // bramble, honey and port markers
  firstLayer = 55,
};

constexpr int SortingOrderOf(ElementLayerType layer) { return static_cast<int>(layer); }

}  // namespace game
