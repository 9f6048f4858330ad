// The project's sorting layers, back to front. "Default" is there unless the list replaces it;
// a name not in the list draws as the first layer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayer {
 public:
  static const std::vector<std::string>& layers();
  // Replaces the list (empty or repeated names are dropped, logged).
  static void SetLayers(std::vector<std::string> names);
  // The layer's place from the back; 0 for an unknown name.
  static int GetLayerValueFromName(std::string_view name);
  static bool Exists(std::string_view name);
  // Back to "Default" alone.
  static void Reset();
};

}  // namespace engine
