// The level controller of the game scene: the running level's record and boards, the move
// count, the phase and input flags, and the move search that tells a dead board.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "rules/RunningLevel.h"

namespace game {

class Board;
class Cell;
class Element;
class RemoveCheckInfo;

// The record itself (levelData, targets, counters, flags) is RunningLevel's, which the board
// and its rules reach without knowing the level flow.
class GameLogic : public engine::Component, public RunningLevel {
 public:
  // Reshuffles tried after the first one before a dead board is given up.
  static constexpr int kExtraReshuffles = 11;
  // Stillness after the last move before the loss is counted.
  static constexpr float kLoseWait = 1.5f;

  // The game scene's level controller; null in the other scenes.
  static GameLogic* Instance() { return _instance.get(); }


  // Moves used. Below the level's limit a change marks that a move was made.
  void SetTotleMoveCount(int32_t value) override;

  // Arming a booster other than None broadcasts SelectedDrop.
  void SetdropType(DropType value);
  // A booster touch reported to the display, which disarms the booster.
  void DropUsed(DropType type, bool isSuccessful) override;

  void SettipTarget(std::shared_ptr<RemoveCheckInfo> value);
  void SetBomb(Element* value);

  // Builds tarIDArray from levelData.targetList.
  void SetLevelInfo();
  // Tries every swap of the window without keeping it; true when the board has neither an
  // unblocked bomb nor a swap that matches.
  bool isDie(Board& board);
  // Offers a candidate: it replaces the current one when it rates higher.
  void SetTipTarget(const std::shared_ptr<RemoveCheckInfo>& info);
  // While the board is dead, reshuffles it (at most 1 + kExtraReshuffles times); true when it
  // was dead.
  bool IsRefeshElementByInit(Board& board) override;

  // The win's credit, once, when the last target has arrived: the level's coins plus the coin
  // value of the bombs on the board (CellList) and of the moves left (TypeList), the bank's
  // share, the scrolls, the next level and the life back; then the record is saved. In a
  // tournament only the win is submitted.
  void SettleAccounts(const std::vector<Cell*>& CellList, const std::vector<int>& TypeList) override;
  void SubmitTournamentWinBeforeDialog();
  // Out of moves with targets open: counts the loss and opens the lose screen. Nothing once the
  // level is won.
  void LoseAction();

 protected:
  void Awake() override;

 private:
  static inline engine::Handle<GameLogic> _instance;
};

}  // namespace game
