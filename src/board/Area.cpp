// One play area of a board: start is its top-left cell, end its bottom-right cell.
#include "board/Area.h"

#include "board/LevelJsonReader.h"

namespace game {

nlohmann::ordered_json Area::ToJson() const {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["index"] = index;
  j["start"] = start.ToJson();
  j["end"] = end.ToJson();
  return j;
}

Area Area::Read(const nlohmann::json& node, LevelJsonReader& reader, const std::string& path) {
  Area area;
  if (!reader.ExpectObject(node, path)) return area;
  area.index = reader.Int(node, "index", path, LevelJsonReader::Presence::Optional);
  if (const nlohmann::json* start = reader.Required(node, "start", path))
    area.start = Pos::Read(*start, reader, LevelJsonReader::Join(path, "start"));
  if (const nlohmann::json* end = reader.Required(node, "end", path))
    area.end = Pos::Read(*end, reader, LevelJsonReader::Join(path, "end"));
  return area;
}

}  // namespace game
