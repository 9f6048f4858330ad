// Sorting values of interface canvases and board layers.
#pragma once

#include <cstdint>
#include <string_view>

namespace game {

class UIConfig {
 public:
  static inline int32_t BaseUISortingOrder = 0;
  // Given to dialog canvases.
  static inline int32_t DialogSortingOrder = 200;
  static inline std::string_view SORTING_LAYER_BOARD = "Board";
  static constexpr std::string_view SORTING_LAYER_UI = "UI";
};

}  // namespace game
