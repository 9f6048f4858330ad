// Shared helpers of the interface and the loaders: weighted random choice and a 3-vector read
// from text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Vector3.h"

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

  // Numbers of the data files, whatever the device's language: '.' as decimal point, an
  // optional sign, blanks around, an exponent for floats. Nothing for any other text.
  static std::optional<float> ParseFloat(std::string_view text);
  // Without the blanks (spaces, tabs, line ends) around it.
  static std::string_view Trim(std::string_view text);
  static std::optional<int32_t> ParseInt(std::string_view text);
  // The point at s (0..1) of the quadratic Bezier curve from p0 through control point p1 to p2.
  static engine::Vector3 QuadraticBezier(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2, float s);
};

}  // namespace game
