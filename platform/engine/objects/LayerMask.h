// Layer names (0..31) and the bit masks built from them. The engine's built-in layers are
// named from the start; a game names its own with SetLayerName at start-up.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
 public:
  static constexpr int kAllLayers = ~0;
  static constexpr int kIgnoreRaycastLayer = 2;
  // Every layer but "Ignore Raycast".
  static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);

  // -1 for a name no layer has.
  static int NameToLayer(std::string_view name);
  // Empty for an unnamed or out-of-range layer.
  static std::string LayerToName(int layer);
  // The mask of the named layers; unknown names are skipped.
  static int GetMask(std::initializer_list<std::string_view> names);
  // Out-of-range layers are refused with a log line.
  static void SetLayerName(int layer, std::string name);
  // Back to the built-in names only.
  static void Reset();
};

}  // namespace engine
