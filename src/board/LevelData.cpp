// One level file: move limit, difficulty, colour and skill weights, targets and boards.
#include "board/LevelData.h"

#include <utility>

#include "board/LevelJsonReader.h"
#include "board/LevelJsonWriter.h"
#include "board/LevelParseResult.h"
#include "board/LevelValidator.h"

namespace game {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

LevelParseResult Refuse(std::string_view source, std::string_view fault) {
  LevelParseResult result;
  result.error = "Level file \"" + std::string(source) + "\": " + std::string(fault);
  return result;
}

}  // namespace

nlohmann::ordered_json LevelData::ToJson() const {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["level"] = level;
  j["move"] = move;
  j["hard"] = hard;
  j["probabilityList"] = probabilityList;
  j["skillProbabilityList"] = skillProbabilityList;
  j["targetList"] = targetList;
  j["targetListByCollect"] = targetListByCollect;
  j["boardData"] = RecordsToJson(boardData);
  return j;
}

std::string LevelData::ToText() const { return ToJson().dump() + "\n"; }

LevelData LevelData::Read(const nlohmann::json& node, LevelJsonReader& reader,
                          const std::string& path) {
  LevelData data;
  if (!reader.ExpectObject(node, path)) return data;
  // "level" is not read as such; a value that is no integer is simply dropped.
  if (const auto it = node.find("level"); it != node.end())
    data.level = LevelJsonReader::IntValue(*it).value_or(0);
  data.move = reader.Int(node, "move", path, LevelJsonReader::Presence::Required);
  data.hard = reader.Int(node, "hard", path, LevelJsonReader::Presence::Required);
  data.probabilityList = reader.IntList(node, "probabilityList", path);
  data.skillProbabilityList = reader.IntList(node, "skillProbabilityList", path);
  data.targetList = reader.IntList(node, "targetList", path);
  // The collect counts always start as the shown counts; the file's own copy is not read.
  data.targetListByCollect = data.targetList;
  reader.LimitCount(node, "boardData", path, LevelValidator::kMaxBoards);
  data.boardData = reader.Records<BoardData>(node, "boardData", path);
  return data;
}

LevelParseResult LevelData::Parse(std::string_view text, std::string_view source) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    return Refuse(source, "not valid JSON (byte " + std::to_string(e.byte) + ")");
  } catch (const nlohmann::json::exception&) {
    // The reader also throws for numbers beyond the range of a double.
    return Refuse(source, "not valid JSON (a number out of range)");
  }
  if (!root.is_object()) return Refuse(source, "the top level is not a JSON object");

  LevelJsonReader reader;
  LevelData data = Read(root, reader, "");
  if (reader.Failed()) return Refuse(source, reader.Fault());
  if (std::string fault = LevelValidator::Check(data); !fault.empty())
    return Refuse(source, fault);

  LevelParseResult result;
  result.level = std::move(data);
  return result;
}

}  // namespace game
