// The level controller of the game scene: the running level's record and boards, the opening
// (level file, boards, preview, target notice, start boosters), the move count, the phase and
// input flags, and the move search that tells a dead board.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/LevelData.h"
#include "core/DropType.h"
#include "core/MessageDispatcherType.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Transform.h"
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
  // World units between neighbouring maps under BoardParent.
  static constexpr float kMapSpacing = 12.0f;
  // The opening: the first look at the board, then the pan over the maps.
  static constexpr float kPreviewTime = 1.0f;
  static constexpr float kMapPreviewTime = 2.0f;
  // From the target notice's close to play: with pieces to place, and with double bees.
  static constexpr float kBoosterDelay = 1.0f;
  static constexpr float kDoubleBeeDelay = 3.0f;
  static constexpr int kBoosterUsageSlots = 12;

  // The game scene's level controller; null in the other scenes.
  static GameLogic* Instance() { return _instance.get(); }

  // One board per map of the level, in file order.
  std::vector<engine::Handle<Board>> boardArray;
  int32_t currMap = 0;
  // Template of one board.
  std::string GamePrefab;
  // Parent of every board; its local x scrolls between maps. The game scene sets it, and the
  // controller then opens the level when it starts.
  engine::Handle<engine::Transform> BoardParent;
  // Shown while the double-bee booster is on.
  engine::Handle<engine::GameObject> yifener;
  // Start boosters chosen before the level, taken over from GameConfig.
  bool CreateAreabomb = false;
  bool CreateColorBomb = false;
  // Boosters used in this level: 0 area bomb, 1 colour bomb, 2 double bee at the start; 3 to 5
  // the in-level ones.
  std::vector<int32_t> boosterUsageData = std::vector<int32_t>(kBoosterUsageSlots, 0);
  int32_t DropUseNum = 0;
  bool isGuiding = false;

  // Clouds of both kinds on the board.
  int32_t TotalNumBeCloud() const { return currentWhiteCloudNum + currentBlackCloudNum; }

  // Moves used. Below the level's limit a change marks that a move was made.
  void SetTotleMoveCount(int32_t value) override;

  // Arming a booster other than None broadcasts SelectedDrop.
  void SetdropType(DropType value);
  // A booster touch reported to the display, which disarms the booster.
  void DropUsed(DropType type, bool isSuccessful) override;

  void SettipTarget(std::shared_ptr<RemoveCheckInfo> value);
  void SetBomb(Element* value);

  // Reads level GetLevelIndexForLoad into levelData: the hot-fix copy when it is sound, else
  // the shipped file. False (logged) when neither can be played.
  bool LoadSaveData();
  // The tournament's level when one is set, otherwise the player's next level.
  int32_t GetLevelIndexForLoad() const;
  // What the game does with a level that cannot be played (the screens above the level set it:
  // back to the castle with a notice). Without one the level only stays empty.
  static void SetUnplayableLevelHandler(std::function<void()> handler) { unplayableLevelHandler = std::move(handler); }
  // Builds tarIDArray from levelData.targetList.
  void SetLevelInfo();
  // Opens the target notice and subscribes the controller on the bus.
  void Init();
  // The target notice has closed: start boosters, then play.
  void GameStart(MessageDispatcherType iMessageType, const std::any& obj);
  // Turns the player's input on.
  void StartLogic();
  void EnableOrDeEnablePlayerControll(MessageDispatcherType iMessageType, const std::any& obj);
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
  // Starts the legacy level report of this attempt with its finish kind (2 given up at the
  // quit-level dialog, 3 left from the retry screen).
  void StartAnalyticsIEnumerator(int32_t finishKind);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static inline engine::Handle<GameLogic> _instance;
  static inline std::function<void()> unplayableLevelHandler;

  // Builds one board per map under BoardParent.
  void BuildBoards();
  // After the first look: the pan over the maps or areas, then Init.
  void StartPreview();
  // A level that cannot be played: the handler set above takes the player away.
  void LeaveUnplayableLevel();
  bool subscribed_ = false;
};

}  // namespace game
