// The extra-moves offers of the lose screen ("Config/AddMoves/AddMovesConfig"), by continue
// number.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "levelui/AddMovesConfigData.h"

namespace game {

class AddMovesConfig {
 public:
  static constexpr std::string_view Path = "Config/AddMoves/AddMovesConfig";

  static inline std::optional<AddMovesConfigDataList> addMovesConfig;

  // Reads the table; a missing or broken table (logged) leaves no offers.
  static void Load();
  // The row for continue `id` (the later one when several share it); an all-zero row when none.
  static AddMovesConfigData GetAddMovesData(int32_t id);
};

}  // namespace game
