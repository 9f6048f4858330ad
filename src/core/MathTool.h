// Shared helpers of the interface and the loaders: weighted random choice and a 3-vector read
// from text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Vector3.h"

namespace game {

class MathTool {
 public:
  // Keys with their weights, in the order they are walked.
  using WeightDict = std::vector<std::pair<std::string, int32_t>>;

  // A key drawn with a chance proportional to its weight (the engine's shared draws); "None"
  // for an empty map or weights that sum to 0 or less.
  static std::string GetRandomKeyFromWeightDict(const WeightDict& dict);

  // "(x, y, z)" (parentheses optional, '.' as decimal point, parts past the third ignored);
  // anything else is logged and gives (0, 0, 0).
  static engine::Vector3 GetVec3ByString(std::string_view str);
};

}  // namespace game
