// The project's sorting layers, back to front. Sprites and canvases draw by layer, then by
// their order within it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayer {
 public:
  // Layers back to front; "Default" and "UI" unless set. An empty list is refused (logged).
  static void SetLayers(std::vector<std::string> names);
  static const std::vector<std::string>& layers();
  // Place of a layer from the back (0 for the first); an unknown name counts as "Default"
  // (or as the first layer when there is none of that name).
  static int GetLayerValueFromName(std::string_view name);
  // Back to the two default layers.
  static void Reset();
};

}  // namespace engine
