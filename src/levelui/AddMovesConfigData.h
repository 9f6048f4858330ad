// One row of the extra-moves offers: the continue it serves, its price, the moves and the bonus
// bombs it adds.
#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

struct AddMovesConfigData {
  int32_t ID = 0;  // the continue number: 1 for the first time a level runs out of moves
  int32_t GoldNum = 0;
  int32_t Moves = 0;
  int32_t Bee = 0;     // 1: one bee bomb
  int32_t Rocket = 0;  // 1: one line rocket, either way
  int32_t Bomb = 0;    // 1: one area bomb
  int32_t Crown = 0;   // 1: one colour bomb

  // A row that adds moves; an empty row (no row for the continue) offers nothing.
  bool IsOffer() const { return Moves > 0; }

  friend bool operator==(const AddMovesConfigData&, const AddMovesConfigData&) = default;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(AddMovesConfigData, ID, GoldNum, Moves, Bee, Rocket, Bomb, Crown)

struct AddMovesConfigDataList {
  std::vector<AddMovesConfigData> data;
};

}  // namespace game
