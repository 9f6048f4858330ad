// One trans list of a board: kept with the level, not used in play.
#include "board/Trans.h"

#include "board/LevelJsonReader.h"
#include "board/LevelJsonWriter.h"

namespace game {

nlohmann::ordered_json Trans::ToJson() const {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["v"] = RecordsToJson(v);
  return j;
}

Trans Trans::Read(const nlohmann::json& node, LevelJsonReader& reader, const std::string& path) {
  Trans result;
  if (!reader.ExpectObject(node, path)) return result;
  result.v = reader.Records<Pos>(node, "v", path);
  return result;
}

}  // namespace game
