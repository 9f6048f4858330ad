// One row of the castle's layout ("Config/Castle/CastleLayout"): where an item of the item
// table stands in its room, which item kind it is, and how many parts its looks have.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

struct CastleItemPlace {
  static constexpr std::string_view Path = "Config/Castle/CastleLayout";

  int32_t ID = 0;        // the item table's ID: (room + 1) * 100 + position in the room + 1
  std::string Kind;      // the item kind's class name
  float X = 0.0f;        // the item's centre in the castle drawing, in world units
  float Y = 0.0f;
  float Size = 0.5f;     // the width of one look
  int32_t Pieces = 0;    // parts of each look (groups, walls, fading parts); 0 or 1: one picture
  int32_t Stages = 0;    // build stages of a staged item
  int32_t Columns = 0;   // the tile map under a tile item
  int32_t Rows = 0;
  std::string PieceKind;  // the kind of the parts, when they have one

  // The rows; nothing (with an error line) when the table is missing or unreadable.
  static std::optional<std::vector<CastleItemPlace>> Load();
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(CastleItemPlace, ID, Kind, X, Y, Size, Pieces, Stages, Columns,
                                                Rows, PieceKind)

}  // namespace game
