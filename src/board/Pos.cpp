// One grid position of a level file: x is the column, y the row (row 0 at the bottom).
#include "board/Pos.h"

#include "board/LevelJsonReader.h"

namespace game {

nlohmann::ordered_json Pos::ToJson() const {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["x"] = x;
  j["y"] = y;
  return j;
}

Pos Pos::Read(const nlohmann::json& node, LevelJsonReader& reader, const std::string& path) {
  Pos pos;
  if (!reader.ExpectObject(node, path)) return pos;
  pos.x = reader.Int(node, "x", path, LevelJsonReader::Presence::Required);
  pos.y = reader.Int(node, "y", path, LevelJsonReader::Presence::Required);
  return pos;
}

}  // namespace game
