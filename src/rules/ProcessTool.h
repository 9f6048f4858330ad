// Static rules shared by the board, the match and obstacle rules and the level flow: targets,
// obstacle hits, the skill gauge and the end of a level. The positions, list helpers and target
// queries the lower tools need are ProcessToolQueries'.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "rules/ActiveSkill.h"
#include "rules/BombInfo.h"
#include "rules/ProcessToolQueries.h"

namespace game {

class Board;
class Cell;
class Element;

class ProcessTool : public ProcessToolQueries {
 public:

  // One collected thing of the code: its slot's count still to collect goes down by 1. The
  // flight to the counter and the arrival come with the target rules.
  static void UpdateTargetState(Board& board, int code, int layer, Element* piece);

  // What a hit does to an obstacle, the damage beside a removed piece and the skill gauge. Until
  // the obstacle and skill rules fill them in, a hit leaves the obstacle as it is.
  static void ProcessBramble(Board& board, Element* element);
  static void ProcessHoney(Board& board, Element* element);
  static void ProcessIce(Board& board, Element* element);
  static void ProcessGrass(Board& board, Cell& cell);
  static void ProcessShell(Board& board, Element* element);
  static void ProcessJewel(Board& board, Cell& cell);
  static void ProcessFish(Board& board, Cell& cell);
  static void ProcessCat(Board& board, Cell& cell);
  static void ProcessBox(Board& board, Element* element);
  static void ProcessButton(Board& board, Element* element);
  static void ProcessTreasure(Board& board, Element* element);
  static void ProcessNullTreasure(Board& board, Element* element);
  static void ProcessWhiteCloud(Board& board, Element* element);
  static void ProcessBlackCloud(Board& board, Element* element);
  static void ProcessRound(Board& board, Cell& cell, const std::optional<BombInfo>& bombInfo);
  // Collects the butterfly freed from its honey and empties its cell.
  static void ProcessButterFly(Board& board, Element* element);
  // Frees every vase with no ice left under it, each once; run after an ice layer disappears.
  static void GetIceCollectNum(Board& board);
  // The vase rule: a cell under a vase holds it back while its bottom layer is ice (100 to 300).
  // Grass is laid by matches and never removed, so it never holds a vase back.
  static bool VaseCellHasIce(const Cell& cell);
  // The piece a white cloud grows into at the end of a move, or null.
  static Element* GetWhiteCloudTarget(Board& board);
  // Black-cloud growth at the end of a move: the first entry grows, and the second when there is
  // one (a level-1 cloud to level 2, a plain piece to a level-1 cloud).
  static std::vector<Element*> GetBlackCloudTarget(Board& board);
  // Cells of the window holding a chest, column by column, each column bottom up.
  static std::vector<Cell*> GetTreasures(Board& board);
  // The buttons touching the cell and, recursively, those touching them, each marked to go.
  static std::vector<Cell*> GetSameTypeCellNeighbor(Board& board, Cell& cell);
  static void UpdateSkillPower(Board& board, int type, Cell& cell);

  // True when every slot's count still to collect is below 1; both arguments are unused.
  static bool isFinishCheck(Board& board, int slot);
  // One target thing arrived at its counter. The arrival that completes every target starts
  // the end of the level: input off, the moves left made into bomb kinds, the settlement, then
  // the bonus phase (or, in a tournament, the end once the board is still).
  static void Statements(Board& board, int slot);
  // Whether the current area's goals are met. With butterflies as a target and none left, the
  // area's remaining obstacles are cleared in one removal list.
  static bool targetIsZero(Board& board);
  static bool CheckAllGrassFinished(Board& board);
  static bool CheckButterIsNone(Board& board);
  // Input off, then the action once the board has been still for `seconds` in a row.
  static void GameEndUIDeal(Board& board, std::function<void()> action, float seconds);
  // The end of a won level: the bonus flags off and GameEnd on the bus.
  static void GameEndAction();
  // Summed coin value of the pieces on the cells (cells without one add nothing), or of the
  // bomb kinds.
  static int GetAllCoin(const std::vector<Cell*>& cells);
  static int GetAllCoin(const std::vector<int>& kinds);
  // The skill entries of the running level; empty without a skill.
  static std::vector<ActiveSkill> GetSkillInfo();
  // Whether none of the cells under the vase still has ice.
  static bool VaseHasNoIce(Board& board, Element* vase);

};

}  // namespace game
