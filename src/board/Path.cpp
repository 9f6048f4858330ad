// One path of a board, from its head to its tail: a flow path, a transporter belt or a cat path.
#include "board/Path.h"

#include "board/LevelJsonReader.h"
#include "board/LevelJsonWriter.h"

namespace game {

nlohmann::ordered_json Path::ToJson() const {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["v"] = RecordsToJson(v);
  return j;
}

Path Path::Read(const nlohmann::json& node, LevelJsonReader& reader, const std::string& path) {
  Path result;
  if (!reader.ExpectObject(node, path)) return result;
  result.v = reader.Records<Pos>(node, "v", path);
  return result;
}

}  // namespace game
