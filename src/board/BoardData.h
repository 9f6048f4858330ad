// One board (map) of a level file: its size, areas, paths, spawners and cell codes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/Area.h"
#include "board/Creater.h"
#include "board/Path.h"
#include "board/Trans.h"

namespace game {

class LevelJsonReader;

class BoardData {
 public:
  int width = 0;
  int height = 0;
  std::vector<Area> areaList;
  std::vector<Path> pathList;
  // Absent keys stay absent: the board then has no belts or cat paths.
  std::optional<std::vector<Path>> transporterPathList;
  std::optional<std::vector<Path>> catPathList;
  std::vector<Trans> transList;
  std::vector<Creater> createrList;
  std::vector<int> map;  // entry col + row * width

  // The code of the cell at (row, col); the caller keeps inside the grid.
  int CodeAt(int row, int col) const { return map[static_cast<std::size_t>(col + row * width)]; }
  bool Contains(const Pos& p) const { return p.x >= 0 && p.x < width && p.y >= 0 && p.y < height; }

  nlohmann::ordered_json ToJson() const;
  static BoardData Read(const nlohmann::json& node, LevelJsonReader& reader,
                        const std::string& path);

  bool operator==(const BoardData&) const = default;
};

}  // namespace game
