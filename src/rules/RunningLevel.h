// The running level's record as the board and its rules read and change it: the level's data,
// targets, counters and flags, and the few steps of the level flow they call. The game scene's
// level controller (GameLogic) is the one and registers itself when it wakes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "board/LevelData.h"
#include "core/types/DropType.h"
#include "core/hooks/RegisteredHook.h"
#include "engine/objects/Handle.h"

namespace game {

class Board;
class Cell;
class Element;
class RemoveCheckInfo;

class RunningLevel : public RegisteredHook<RunningLevel> {
 public:
  static constexpr const char* kHookName = "RunningLevel";

  virtual ~RunningLevel() = default;

  LevelData levelData;
  // Entry 0 is 0 and unread; then the slots of the non-zero targets, ascending.
  std::vector<int32_t> tarIDArray;
  engine::Handle<Board> currentBoard;
  // Colour weights in use, entry i for colour i + 1.
  std::vector<int32_t> probabilityList;
  // Piece code -> weight, copied from the tuning when the level starts.
  std::map<int32_t, int32_t> WeightDic;
  bool isFinish = false;
  bool isFinishing = false;
  bool canDropJewel = true;
  bool BombToGold = false;
  int32_t BeeLevel = 1;
  int32_t RemoveNum = 0;
  int32_t removeTrue = -1;  // outcome of the last match rule run; -1 no match
  int32_t matchNum = 0;
  bool isUserCanPlay = false;
  bool isAreaMoving = false;
  bool isMapMoving = false;
  bool isTiping = false;
  bool isMoveCountReduce = false;
  int32_t totalNumBeGrass = 0;
  int32_t currentWhiteCloudNum = 0;
  int32_t currentBlackCloudNum = 0;
  bool isDestroyWhiteCloud = false;
  bool isDestroyBlackCloud = false;
  bool isDestroyAnyThing = false;
  float currentCD = 0.0f;
  float currentTipWaitCD = 0.0f;
  float currentClickCD = 0.0f;
  float currentCheckDieCD = 0.0f;
  float StepFinish = 20.0f;
  // The last hint candidates the search found; kept after the next search clears tipTarget.
  std::shared_ptr<RemoveCheckInfo> EffectTipTarget;
  engine::Handle<Element> EffectTipBomb;
  // Times the moves ran out in this level.
  int32_t continueNum = 0;
  // Moves left at the win; stays 0 once the moves have run out.
  int32_t stepCount = 0;
  // The counts still missing of each target, in display order, when the moves first ran out.
  std::vector<int32_t> target = std::vector<int32_t>(4, 0);
  // Balances before the win's credit; the win screen counts up from them.
  int32_t initCoinsNum = 0;
  int32_t initScrollNum = 0;
  int32_t initBankNum = 0;

  // The end-of-level bonus runs: a bomb that lands explodes at once.
  bool BombAutoBomb() const { return _BombAutoBomb; }
  void SetBombAutoBomb(bool value) { _BombAutoBomb = value; }

  // Moves used.
  int32_t TotleMoveCount() const { return totleMoveCount; }
  virtual void SetTotleMoveCount(int32_t value) = 0;

  // The in-level booster the player has armed.
  DropType dropType() const { return _dropType; }
  // A booster touch reported to the display.
  virtual void DropUsed(DropType type, bool isSuccessful) = 0;

  // The best swap of the last search, and the bomb it found.
  const std::shared_ptr<RemoveCheckInfo>& tipTarget() const { return _tipTarget; }
  Element* Bomb() const { return bomb.get(); }

  // While the board is dead, reshuffles it; true when it was dead.
  virtual bool IsRefeshElementByInit(Board& board) = 0;
  // The win's credit, once, when the last target has arrived.
  virtual void SettleAccounts(const std::vector<Cell*>& CellList, const std::vector<int>& TypeList) = 0;

 protected:
  bool _BombAutoBomb = false;
  int32_t totleMoveCount = 0;
  std::shared_ptr<RemoveCheckInfo> _tipTarget;
  engine::Handle<Element> bomb;
  DropType _dropType = DropType::None;
};

}  // namespace game
