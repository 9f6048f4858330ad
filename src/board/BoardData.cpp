// One board (map) of a level file: its size, areas, paths, spawners and cell codes.
#include "board/BoardData.h"

#include "board/LevelJsonReader.h"
#include "board/LevelJsonWriter.h"
#include "board/LevelValidator.h"

namespace game {

// Turns a board record into JSON and back. Read pulls the fields out of a node through the reader,
// passing along the path of that node, and ToJson writes them under the same keys. The belt and
// cat path lists are optional in both directions: a missing key leaves the list unset and an unset
// list writes no key, so an absent list and an empty one stay distinct.
nlohmann::ordered_json BoardData::ToJson() const {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["width"] = width;
  j["height"] = height;
  j["areaList"] = RecordsToJson(areaList);
  j["pathList"] = RecordsToJson(pathList);
  if (transporterPathList) j["transporterPathList"] = RecordsToJson(*transporterPathList);
  if (catPathList) j["catPathList"] = RecordsToJson(*catPathList);
  j["transList"] = RecordsToJson(transList);
  j["createrList"] = RecordsToJson(createrList);
  j["map"] = map;
  return j;
}

BoardData BoardData::Read(const nlohmann::json& node, LevelJsonReader& reader,
                          const std::string& path) {
  BoardData board;
  // A node the reader does not accept as an object gives the default board, 0 by 0 with empty
  // lists.
  if (!reader.ExpectObject(node, path)) return board;
  board.width = reader.Int(node, "width", path, LevelJsonReader::Presence::Required);
  board.height = reader.Int(node, "height", path, LevelJsonReader::Presence::Required);
  board.areaList = reader.Records<Area>(node, "areaList", path);
  board.pathList = reader.Records<Path>(node, "pathList", path);
  if (reader.Has(node, "transporterPathList"))
    board.transporterPathList = reader.Records<Path>(node, "transporterPathList", path);
  if (reader.Has(node, "catPathList"))
    board.catPathList = reader.Records<Path>(node, "catPathList", path);
  board.transList = reader.Records<Trans>(node, "transList", path);
  board.createrList = reader.Records<Creater>(node, "createrList", path);
  constexpr int side = LevelValidator::kMaxBoardSide;
  // The cap is the cell count of a square with the longest allowed side. Widening one factor first
  // makes the product a size_t instead of an int.
  reader.LimitCount(node, "map", path, static_cast<std::size_t>(side) * side);
  board.map = reader.IntList(node, "map", path);
  return board;
}

}  // namespace game
