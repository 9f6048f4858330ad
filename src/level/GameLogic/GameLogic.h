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
#include <string_view>
#include <utility>
#include <vector>

#include "board/LevelData.h"
#include "core/types/DropType.h"
#include "core/events/MessageDispatcherType.h"
#include "core/events/MessageHandler.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"
#include "engine/objects/Transform.h"
#include "engine/math/Vector3.h"
#include "rules/RunningLevel.h"

namespace game {

class ActionUpdate;
class Board;
class Cell;
class Element;
class RemoveCheckInfo;
struct MoveAreaInfo;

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

  // --- the moves: input, the end of a move, hints, belts and fish ---
  // The board is still this long before the end of a move runs.
  static constexpr float kSettleTime = 0.4f;
  // A selection is dropped this long after it was made.
  static constexpr float kSelectionTime = 2.0f;
  // From a booster tap to its removal.
  static constexpr float kBoosterHitTime = 0.9f;
  // After cloud spreading, before the follow-up of the end of a move.
  static constexpr float kCloudDelay = 0.3f;
  // The visible reshuffle: before the rearrangement, then before input comes back.
  static constexpr float kReshuffleTime = 0.6f;
  static constexpr float kReshuffleEndTime = 0.3f;
  static constexpr float kMapMoveTime = 2.0f;
  static constexpr float kBeltTime = 0.36f;
  static constexpr float kFishStepTime = 0.2f;
  static constexpr float kFishSettleTime = 0.23f;
  static constexpr float kFishRetryTime = 0.1f;

  // The per-frame step runs only for the game scene's controller (the board simulator and
  // tests that build boards by hand switch it on themselves).
  bool stepsMoves = false;
  float pressClickCD = 0.1f;
  bool isTipEnable = true;
  bool isCanDoubleActiveBomb = true;
  bool isFinishStep = true;
  bool IsReadyToTrasport = true;
  bool IsReadyToFindFish = true;
  float maxRefreshTime = 2.0f;
  float maxWaitTime = 2.0f;
  // The running routines: the selection drop and the hint.
  std::shared_ptr<ActionUpdate> co;
  std::shared_ptr<ActionUpdate> coroutin;
  // Cells the fish steps touched: true when the fish left the cell empty, false when a piece was
  // pulled into it; in the order they were touched.
  std::vector<std::pair<engine::Handle<Cell>, bool>> MovedFishCell;
  // ChallenageNum values at which a level of difficulty 0, 1, 2 is adjusted: up to level 20,
  // 21 to 40, and above.
  int32_t AdjustNum = 2;
  static inline const std::map<int32_t, std::vector<int32_t>> hardDic1{{0, {1, 2, 3, 4}}, {1, {2, 3, 4, 5}}, {2, {3, 4, 5, 6}}};
  static inline const std::map<int32_t, std::vector<int32_t>> hardDic2{{0, {2, 3, 4, 5}}, {1, {4, 5, 6, 7}}, {2, {6, 7, 8, 9}}};
  static inline const std::map<int32_t, std::vector<int32_t>> hardDic3{{0, {3, 4, 5, 6}}, {1, {6, 7, 8, 9}}, {2, {9, 10, 11, 12}}};

  // The end of a move: clouds grow, chests close, praise, then the next map or area, the
  // dead-board check and input back on.
  void PlayerControlFinish(Board& board);
  void MoveArea(MessageDispatcherType iMessageType, const std::any& obj);
  void MoveMap(MessageDispatcherType iMessageType, const std::any& obj);
  // Keeps the area with the first jewel in view.
  void TryToMoveCamera(MessageDispatcherType iMessageType, const std::any& obj);
  // Drops the board's selection kSelectionTime from now.
  std::shared_ptr<ActionUpdate> CancelCurrentTouchElem(Board& board);
  // The dead-board check after a move: a dead board is reshuffled over the next frames with
  // input off; true when it was dead.
  bool IsRefeshElement(Board& board);
  // Shows the hint maxWaitTime from now.
  std::shared_ptr<ActionUpdate> TipShow(std::shared_ptr<RemoveCheckInfo> info);
  // Takes the shown hint off the board.
  void StopTip(MessageDispatcherType iMessageType, const std::any& obj);
  void AutoMatch(const std::shared_ptr<RemoveCheckInfo>& info);
  // Raises the weights of the colours the level asks for on the attempts the tables name.
  void AdjustHard(int32_t ChallenageNum);
  // Shifts every piece on the board's belts one cell along.
  void StartTransporter(Board& board);
  // Every hit fish walks its earned steps toward the cat.
  void StartFindFish(Board& board);
  void MoveFinsh(Board& board, Element& fish);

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
  // The end of a won level's bonus phase: the level stops, the board fades out and the win
  // screen opens kWinDialogDelay later.
  void GameEnd(MessageDispatcherType iMessageType, const std::any& obj);

  // The legacy level report of this attempt (finishIndex 1 a win, 2 a failure, 3 leaving after a
  // loss): one line posted as the form field "data"; a line not taken is kept for the next start.
  engine::Routine SendAnalyticsData(int32_t finishIndex);
  void StartAnalyticsIEnumerator(int32_t finishIndex);
  // Appends a line to the unsent reports, dropping the oldest past kFailSaveLimit bytes.
  static void SendAnalyticsDataFailSave(const std::string& savaData);
  // The application version as the report writes it: "1.0.12" -> "1012", "0.9.0" -> "90".
  static std::string VersionDigits(std::string_view version);

  // From GameEnd to the win screen.
  static constexpr float kWinDialogDelay = 0.35f;
  static constexpr float kMeshFadeTime = 0.3f;
  static constexpr float kSpriteFadeTime = 0.5f;
  // An attempt longer than this (30 hours) is not reported.
  static constexpr int64_t kLongestReportedAttempt = 108000;
  // The unsent reports file keeps its newest lines within this size.
  static constexpr std::size_t kFailSaveLimit = 256 * 1024;


 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Stops a running routine and forgets it.
  static void StopRoutine(std::shared_ptr<ActionUpdate>& routine);
  void SettleWatch(float deltaTime);
  void TipStep(float deltaTime);
  void AutoMatchStep();
  void TapStep(float deltaTime);
  // A spoon or hammer hit on the tapped cell.
  void BoosterHit(Board& board, Cell& cell);
  void SelectionStep(Board& board, Cell& cell, Element& piece, engine::Vector3 world);
  // The end of a move's last step, `delay` seconds after it.
  void AfterMoveEnd(float delay);
  // The bomb as a candidate of its own: a colour-bomb activation of it.
  std::shared_ptr<RemoveCheckInfo> BombCandidate(Element* bombPiece, Element* owner);
  // The belt step of one layer of one cell; `top` picks the top layer.
  void MoveOnBelt(Board& board, Cell& from, Cell& next, bool top, float seconds);
  void RemoveMatchOrDrop(Board& board, Cell& cell);

  static inline engine::Handle<GameLogic> _instance;
  static inline std::function<void()> unplayableLevelHandler;

  // Builds one board per map under BoardParent.
  void BuildBoards();
  // After the first look: the pan over the maps or areas, then Init.
  void StartPreview();
  // A level that cannot be played: the handler set above takes the player away.
  void LeaveUnplayableLevel();
  // Fades every renderer of the boards out.
  void FadeBoards();
  // Development builds: the A key sends a win report.
  void WatchReportKey();
  std::string AnalyticsLine(int32_t finishIndex, const std::string& boosterUse, const std::string& boosterBuy,
                            int64_t secondsPlayed) const;
  // The bus handlers the controller subscribes in Init.
  std::vector<std::pair<MessageDispatcherType, MessageHandler>> Handlers();
  bool subscribed_ = false;
};

}  // namespace game
