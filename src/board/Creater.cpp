// One spawner of a board: its kind, the percent chance of its special piece, and its cell.
#include "board/Creater.h"

#include "board/LevelJsonReader.h"

namespace game {

nlohmann::ordered_json Creater::ToJson() const {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["index"] = index;
  j["probability"] = probability;
  j["p"] = p.ToJson();
  return j;
}

Creater Creater::Read(const nlohmann::json& node, LevelJsonReader& reader,
                      const std::string& path) {
  Creater creater;
  if (!reader.ExpectObject(node, path)) return creater;
  creater.index = reader.Int(node, "index", path, LevelJsonReader::Presence::Required);
  creater.probability = reader.Int(node, "probability", path, LevelJsonReader::Presence::Required);
  if (const nlohmann::json* p = reader.Required(node, "p", path))
    creater.p = Pos::Read(*p, reader, LevelJsonReader::Join(path, "p"));
  return creater;
}

}  // namespace game
