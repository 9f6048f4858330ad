// Reading and writing a board's point lists.
#include "board/PosList.h"

#include "board/LevelJsonReader.h"
#include "board/LevelJsonWriter.h"

namespace game {

// Writes the points under the single key "v" and reads them back from it.
nlohmann::ordered_json PosList::ToJson() const {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["v"] = RecordsToJson(v);
  return j;
}

void PosList::ReadInto(PosList& into, const nlohmann::json& node, LevelJsonReader& reader, const std::string& path) {
  // Returning here leaves `into.v` untouched; it ends up empty only because ReadAs passes in a new
  // list.
  if (!reader.ExpectObject(node, path)) return;
  into.v = reader.Records<Pos>(node, "v", path);
}

}  // namespace game
