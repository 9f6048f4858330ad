// Checks a level read from a file before any board is built from it.
#include "board/LevelValidator.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardData.h"
#include "board/CellCode.h"
#include "board/LevelData.h"
#include "board/LevelJsonReader.h"
#include "core/types/ElementType.h"

namespace game {

namespace {

using Fault = std::optional<std::string>;

// Walks a parsed level from its scalar fields down to single cells and stops at the first fault.
// Each check returns nothing when its part is sound, or the fault's text, which callers pass up
// unchanged until Check turns it into a plain string. The order carries meaning: board sides and
// map size are checked before anything indexes the map, and paths are checked before their ends
// are looked up. A new check that relies on such a fact has to come after the one that proves it.
std::string Describe(const Pos& p) {
  return "(x " + std::to_string(p.x) + ", y " + std::to_string(p.y) + ")";
}

std::string GridText(const BoardData& board) {
  return std::to_string(board.width) + " x " + std::to_string(board.height) + " grid";
}

Fault CheckListLength(const std::vector<int>& list, const char* key, std::size_t expected) {
  if (list.size() == expected) return std::nullopt;
  return std::string(key) + " has " + std::to_string(list.size()) + " entries, expected " +
         std::to_string(expected);
}

// Reports the first negative entry with its index, for example "targetList[3] is negative (-1)".
// The path passed to ItemPath is empty because these lists sit at the top level of the file.
Fault CheckNotNegative(const std::vector<int>& list, const char* key) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] < 0)
      return LevelJsonReader::ItemPath("", key, i) + " is negative (" + std::to_string(list[i]) +
             ")";
  return std::nullopt;
}

Fault CheckInside(const BoardData& board, const Pos& p, const std::string& at) {
  if (board.Contains(p)) return std::nullopt;
  return at + " " + Describe(p) + " is outside the " + GridText(board);
}

Fault CheckPaths(const BoardData& board, const std::vector<Path>& paths, const std::string& at) {
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const std::string pathAt = at + "[" + std::to_string(i) + "]";
    // CheckCatPathEnds relies on this refusal: it calls front() and back() on each path, which is
    // undefined for an empty vector.
    if (paths[i].v.empty()) return pathAt + " is an empty path";
    for (std::size_t k = 0; k < paths[i].v.size(); ++k)
      if (Fault f = CheckInside(board, paths[i].v[k], pathAt + ".v[" + std::to_string(k) + "]"))
        return f;
  }
  return std::nullopt;
}

// Needs a board whose sides and map size CheckBoard has already accepted: the index must lie
// inside the map, and the width must not be zero for the division below.
Fault CheckCell(const BoardData& board, std::size_t index, const std::string& at) {
  const int code = board.map[index];
  if (code < 0) return std::nullopt;  // holes and ports
  // The map is stored row by row. On a board 9 wide, index 21 is row 2, column 3.
  const int row = static_cast<int>(index) / board.width;
  const int col = static_cast<int>(index) % board.width;
  const std::string cellAt = at + ".map[" + std::to_string(index) + "] (row " +
                             std::to_string(row) + ", col " + std::to_string(col) + ")";
  const CellLayers layers = CellCode::Decode(code);
  struct LayerCheck {
    const char* name;
    int value;
    bool known;
  };
  // The order decides which layer is named when several are unknown. The fault text says "vase"
  // for the last layer and "door" for the first.
  const LayerCheck checks[] = {
      {"middle", layers.middle, CellCode::IsFormatMiddle(layers.middle)},
      {"bottom", layers.bottom, CellCode::IsFormatBottom(layers.bottom)},
      {"top", layers.top, CellCode::IsFormatTop(layers.top)},
      {"vase", layers.last, CellCode::IsFormatLast(layers.last)},
      {"door", layers.first, CellCode::IsFormatFirst(layers.first)},
  };
  for (const LayerCheck& c : checks)
    if (!c.known)
      return cellAt + ": code " + std::to_string(code) + " has the unknown " + c.name +
             " layer value " + std::to_string(c.value);
  // A vase covers cells to the right of its own cell and towards lower row numbers. One 2 wide and
  // 3 high at row 1, col 4 has lastCol 5 and lowestRow -1, so it is refused on a board of any
  // size.
  if (const auto vase = CellCode::VaseShape(layers.last)) {
    const int lastCol = col + vase->width - 1;
    const int lowestRow = row - (vase->height - 1);
    if (lastCol >= board.width || lowestRow < 0)
      return cellAt + ": vase " + ElementTypeName(layers.last) + " reaches past the edge of the " +
             GridText(board);
  }
  return std::nullopt;
}

// A cat path turns its head piece into the fish and its tail piece into the cat.
Fault CheckCatPathEnds(const BoardData& board, const std::vector<Path>& paths,
                       const std::string& at) {
  for (std::size_t i = 0; i < paths.size(); ++i) {
    // Runs after CheckPaths, so both ends exist and lie inside the board. A path of one cell has
    // the same head and tail and is simply looked at twice.
    for (const Pos& end : {paths[i].v.front(), paths[i].v.back()}) {
      // CodeAt takes the row first, so y is passed before x.
      const int code = board.CodeAt(end.y, end.x);
      // The sign is tested first, so a hole or port is refused without being decoded.
      if (code < 0 || CellCode::Decode(code).middle == static_cast<int>(ElementType::NoInit))
        return at + "[" + std::to_string(i) + "] ends at " + Describe(end) +
               ", a cell without a piece";
    }
  }
  return std::nullopt;
}

// The sides come first because everything below depends on them: the expected map size, the bounds
// of each position and the row and column arithmetic in CheckCell.
Fault CheckBoard(const BoardData& board, const std::string& at) {
  const int maxSide = LevelValidator::kMaxBoardSide;
  if (board.width < 1 || board.width > maxSide || board.height < 1 || board.height > maxSide)
    return at + ": width " + std::to_string(board.width) + " and height " +
           std::to_string(board.height) + " must each be 1 to " + std::to_string(maxSide);
  const std::size_t cells =
      static_cast<std::size_t>(board.width) * static_cast<std::size_t>(board.height);
  // The match must be exact. A 9 x 8 board needs 72 entries, and both 71 and 73 are refused.
  if (board.map.size() != cells)
    return at + ".map has " + std::to_string(board.map.size()) + " entries, expected " +
           std::to_string(cells) + " for the " + GridText(board);

  if (board.areaList.empty()) return at + ".areaList is empty: a board needs at least one area";
  for (std::size_t i = 0; i < board.areaList.size(); ++i) {
    const Area& area = board.areaList[i];
    const std::string areaAt = at + ".areaList[" + std::to_string(i) + "]";
    if (Fault f = CheckInside(board, area.start, areaAt + ".start")) return f;
    if (Fault f = CheckInside(board, area.end, areaAt + ".end")) return f;
    // Start is the upper left corner and end the lower right, with y growing upwards. Start (0, 8)
    // and end (8, 0) pass, as does an area whose corners are the same cell; start (3, 2) with end
    // (2, 0) is refused because 3 > 2.
    if (area.start.x > area.end.x || area.end.y > area.start.y)
      return areaAt + " covers no cell: start " + Describe(area.start) +
             " must be left of and above end " + Describe(area.end);
  }

  if (Fault f = CheckPaths(board, board.pathList, at + ".pathList")) return f;
  // An absent optional list is skipped, while one that is present but empty passes because there
  // is no path to check.
  if (board.transporterPathList)
    if (Fault f = CheckPaths(board, *board.transporterPathList, at + ".transporterPathList"))
      return f;
  if (board.catPathList) {
    // Must stay ahead of the check of the ends, which reads each path's first and last cell
    // without testing them.
    if (Fault f = CheckPaths(board, *board.catPathList, at + ".catPathList")) return f;
    if (Fault f = CheckCatPathEnds(board, *board.catPathList, at + ".catPathList")) return f;
  }
  // Unlike the paths above, an entry here may be empty; only the positions it does hold are
  // checked.
  for (std::size_t i = 0; i < board.transList.size(); ++i)
    for (std::size_t k = 0; k < board.transList[i].v.size(); ++k)
      if (Fault f = CheckInside(board, board.transList[i].v[k],
                                at + ".transList[" + std::to_string(i) + "].v[" +
                                    std::to_string(k) + "]"))
        return f;

  for (std::size_t i = 0; i < board.createrList.size(); ++i) {
    const Creater& creater = board.createrList[i];
    const std::string createrAt = at + ".createrList[" + std::to_string(i) + "]";
    if (creater.index < Creater::kFirstKind || creater.index > Creater::kLastKind)
      return createrAt + ".index " + std::to_string(creater.index) + " is no spawner kind (" +
             std::to_string(Creater::kFirstKind) + " to " + std::to_string(Creater::kLastKind) +
             ")";
    // Both limits are allowed: 0 and 100 pass, -1 and 101 do not.
    if (creater.probability < 0 || creater.probability > 100)
      return createrAt + ".probability " + std::to_string(creater.probability) +
             " is not a percentage";
    if (Fault f = CheckInside(board, creater.p, createrAt + ".p")) return f;
  }

  // The cells come last, when the map is known to hold exactly width times height entries, so each
  // index gives a row and column on the board.
  for (std::size_t i = 0; i < board.map.size(); ++i)
    if (Fault f = CheckCell(board, i, at)) return f;
  return std::nullopt;
}

Fault CheckLevel(const LevelData& level) {
  if (level.move < 1) return "move " + std::to_string(level.move) + " must be at least 1";
  if (level.hard < 0 || level.hard > 2)
    return "hard " + std::to_string(level.hard) + " is no difficulty (0, 1 or 2)";

  if (Fault f = CheckListLength(level.probabilityList, "probabilityList", LevelData::kColourCount))
    return f;
  if (Fault f = CheckNotNegative(level.probabilityList, "probabilityList")) return f;
  // Negative weights are already refused, so this catches the list of all zeros. A single positive
  // weight is enough: 0, 0, 3, 0, 0, 0, 0 passes.
  if (std::none_of(level.probabilityList.begin(), level.probabilityList.end(),
                   [](int w) { return w > 0; }))
    return std::string("probabilityList gives no colour a weight");
  // An empty skill list means the level has no skill.
  if (!level.skillProbabilityList.empty())
    if (Fault f = CheckListLength(level.skillProbabilityList, "skillProbabilityList",
                                  LevelData::kColourCount))
      return f;
  if (Fault f = CheckListLength(level.targetList, "targetList", LevelData::kTargetSlotCount))
    return f;
  // LevelData::Read copies this list into targetListByCollect, so for a level read from a file the
  // result holds for both.
  if (Fault f = CheckNotNegative(level.targetList, "targetList")) return f;

  if (level.boardData.empty()) return std::string("boardData is empty: a level needs a board");
  // The prefix given here grows on the way down, so a fault can read
  // "boardData[0].areaList[1].start (x 9, y 0) is outside the 9 x 9 grid".
  for (std::size_t i = 0; i < level.boardData.size(); ++i)
    if (Fault f = CheckBoard(level.boardData[i], "boardData[" + std::to_string(i) + "]")) return f;
  return std::nullopt;
}

}  // namespace

std::string LevelValidator::Check(const LevelData& level) {
  // An empty string stands for a sound level, and LevelData::Parse tests for just that, so a fault
  // must never have empty text.
  return CheckLevel(level).value_or(std::string());
}

}  // namespace game
