// One level file: move limit, difficulty, colour and skill weights, targets and boards.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/BoardData.h"

namespace game {

class LevelJsonReader;
struct LevelParseResult;

class LevelData {
 public:
  static constexpr std::size_t kColourCount = 7;
  static constexpr std::size_t kTargetSlotCount = 14;

  int level = 0;  // written for the editor; readers use the number they asked for
  int move = 0;
  int hard = 0;   // 0 easy, 1 normal, 2 hard
  std::vector<int> probabilityList;       // kColourCount weights, colour c at c - 1
  std::vector<int> skillProbabilityList;  // kColourCount entries, or none for no skill
  std::vector<int> targetList;            // kTargetSlotCount counts by slot
  std::vector<int> targetListByCollect;   // filled from "targetList" when read
  std::vector<BoardData> boardData;

  nlohmann::ordered_json ToJson() const;
  // The file's text: one line of JSON with the keys in declaration order, a line break, no BOM.
  std::string ToText() const;

  static LevelData Read(const nlohmann::json& node, LevelJsonReader& reader,
                        const std::string& path);
  // Reads and checks a level file; source names the file in the error.
  static LevelParseResult Parse(std::string_view text, std::string_view source);

  bool operator==(const LevelData&) const = default;
};

}  // namespace game
