// The board's object templates: the board with its container, one cell, and the spawner and
// jewel-exit markers.
#pragma once

#include <string_view>

namespace game {

class BoardTemplates {
 public:
  static constexpr std::string_view kBoardPath = "Prefabs/GameScene/Game";
  static constexpr std::string_view kCellPath = "Prefabs/GameScene/Cell";
  static constexpr std::string_view kCreaterTipPath = "Prefabs/GameScene/CreaterTip";
  static constexpr std::string_view kJewelTipPath = "Prefabs/GameScene/JewelTip";

  // Registers each template where none is registered yet. The markers must be registered before
  // GeneralConfig::Load, which keeps only the marker paths that exist.
  static void Register();
};

}  // namespace game
