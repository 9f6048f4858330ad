// The level controller of the game scene: the opening of the level, its state and the move
// search. The level's end is in GameLogicEnd.cpp, its report in GameLogicReport.cpp.
#include "level/GameLogic/GameLogic.h"

#include <memory>
#include <string>
#include <utility>

#include "analytics/AnalyticsEvents.h"
#include "board/Board.h"
#include "board/BoardTemplates.h"
#include "board/Cell.h"
#include "board/Direction.h"
#include "board/Element.h"
#include "board/LevelLoader.h"
#include "board/LevelParseResult.h"
#include "board/messages/ProcessDoubleClick.h"
#include "board/messages/SwitchMessage.h"
#include "core/app/ActionUpdate.h"
#include "core/assets/AudioManager.h"
#include "core/config/GameConfig.h"
#include "core/app/Timer.h"
#include "core/app/UpdateManager.h"
#include "engine/system/Debug.h"
#include "engine/objects/Prefabs.h"
#include "engine/loop/WallClock.h"
#include "core/log/DebugType.h"
#include "core/log/DebugUtils.h"
#include "core/hooks/DialogOpener.h"
#include "core/app/GlobalVariables.h"
#include "core/events/LogicMessageEvent.h"
#include "core/events/MessageDispatcher.h"
#include "core/config/PlayGameData.h"
#include "core/record/UserDataManager.h"
#include "level/BoardLogicSteps.h"
#include "rules/GetHaveElementAndCellTool.h"
#include "rules/LevelDisplay.h"
#include "rules/ProcessTool.h"
#include "rules/RemoveCheckInfo.h"
#include "rules/RemoveMatchTool.h"

namespace game {

namespace {

// Opens a level in the game scene, then keeps its moves, hints and dead-board search. Start loads
// the level, builds one board per map and hands over to StartPreview, whose wait ends in Init;
// Init shows the target notice and subscribes to the bus. From there control comes by message:
// GameStart places the start boosters, and StartLogic turns input on, after a delay if boosters
// are in use. The waits hold a handle to the controller and check it before calling back. isDie
// leaves its best bomb and hint in the record, and IsRefeshElementByInit reshuffles while it
// reports a dead board.
bool IsBombType(int type) { return type >= 10 && type <= 14; }
// Bombs are included: types 10 to 14 can be swapped like the plain pieces 1 to 9.
bool IsSwappableType(int type) { return type >= 1 && type <= 14; }

// Puts the piece into the cell, taking the cell's row and column.
void Seat(Cell& cell, Element* piece) {
  // Cell and piece each hold the position, so both are written. Updating only the cell would leave
  // the piece with its old row and column during a trial swap.
  cell.Setelement(piece);
  if (piece != nullptr) {
    piece->SetRow(cell.row);
    piece->SetCol(cell.col);
  }
}

}  // namespace

// The provider and the hooks are static and capture nothing. They look up Instance() when called,
// so they follow a later controller and do nothing, or report no moves left, when there is none.
void GameLogic::Awake() {
  _instance = this;
  // The board and its rules reach the running level through this; whichever controller is
  // alive answers.
  RunningLevel::SetProvider([]() -> RunningLevel* { return GameLogic::Instance(); });
  BoardLogicSteps::Register();
  // The hints and auto-play of the rules read the running level through these.
  RemoveCheckInfo::levelHooks.stopTiping = [] {
    if (GameLogic* logic = Instance()) logic->isTiping = false;
  };
  RemoveCheckInfo::levelHooks.outOfMoves = [] {
    const GameLogic* logic = Instance();
    return logic == nullptr || logic->totleMoveCount >= logic->levelData.move;
  };
  RemoveCheckInfo::levelHooks.playSwap = [](Board* board, Element* moved, Element* partner) {
    if (UpdateManager* loop = UpdateManager::Instance()) {
      // The swap is queued as a logic message and not carried out here, so it takes the same
      // message path as other board logic. Without a frame loop the request is dropped.
      loop->AddMessageToLogicUpdate(LogicMessageEvent(
          LogicMessageType::SwitchElement, SwitchMessage(board, moved, partner, true, Direction::Down)));
    }
  };
  RemoveCheckInfo::levelHooks.playDoubleTap = [](Board* board, Element* bomb) {
    if (UpdateManager* loop = UpdateManager::Instance()) {
      loop->AddMessageToLogicUpdate(LogicMessageEvent(LogicMessageType::ProcessDoubleClick,
                                                      std::make_shared<ProcessDoubleClick>(board, bomb)));
    }
  };
  // Set here because Start already needs the path when it builds the boards.
  GamePrefab = std::string(BoardTemplates::kBoardPath);
}

void GameLogic::Start() {
  // A controller made without a board parent (the board simulator, tests) gets its level and
  // boards from its maker.
  if (!BoardParent) return;
  stepsMoves = true;
  // Copied before GameConfig::BeeLevel goes back to 1 below; GameStart later reads this copy.
  BeeLevel = GameConfig::BeeLevel;
  GlobalVariables::UseAddStep = false;
  GlobalVariables::TournamentScoreBeforeLose = 0;
  // Raised before LoadSaveData, which passes the count to AdjustHard, so the current attempt is
  // already included.
  GlobalVariables::ChallenageNum += 1;
  GlobalVariables::TournamentIsLoseResult = false;
  GlobalVariables::FlyingGoldCoinCount = 0;
  GlobalVariables::LevelStartTime = engine::WallClock::LocalTicks() / engine::WallClock::kTicksPerSecond;
  CreateAreabomb = GameConfig::CreateOneAreaBoom;
  CreateColorBomb = GameConfig::CreateOneColorBoom;
  // The choices of the level-start dialog are for this level only.
  GameConfig::CreateOneColorBoom = false;
  GameConfig::CreateOneAreaBoom = false;
  GameConfig::BeeLevel = 1;
  WeightDic = PlayGameData::Instance().WeightDic;

  if (!LoadSaveData()) {
    LeaveUnplayableLevel();
    return;
  }
  // Needs the targets just loaded. The resulting tarIDArray feeds both the target display below
  // and the notice opened by Init.
  SetLevelInfo();

  if (AnalyticsEvents::WithinBalanceGates()) {
    AnalyticsEvents::SendEvent("startLevel", static_cast<float>(UserDataManager::Instance().GetLevel()));
  }

  BuildBoards();
  // BuildBoards reports failure by leaving the array empty, which also covers a level file without
  // maps.
  if (boardArray.empty() || !boardArray.front()) {
    LeaveUnplayableLevel();
    return;
  }
  currentBoard = boardArray.front();
  if (LevelDisplay* ui = LevelDisplay::Instance()) ui->InitTargetInfo(tarIDArray);
  StartPreview();
}

void GameLogic::BuildBoards() {
  const int count = static_cast<int>(levelData.boardData.size());
  boardArray.assign(static_cast<std::size_t>(count), {});
  engine::Transform* parent = BoardParent.get();
  if (parent == nullptr) {
    DebugUtils::LogError(DebugType::Other, "GameLogic: the scene has no BoardParent");
    boardArray.clear();
    return;
  }
  // The parent is shifted so that the last map sits at its zero point: with 3 maps it stands at
  // -24 and the maps at 0, 12 and 24, so the last one comes out at 0. A single map needs no shift.
  parent->SetLocalPosition({kMapSpacing - kMapSpacing * static_cast<float>(count), 0, 0});
  for (int m = 0; m < count; ++m) {
    engine::GameObject* copy = engine::Prefabs::Instantiate(GamePrefab, parent);
    Board* built = copy != nullptr ? copy->GetComponentInChildren<Board>() : nullptr;
    if (built == nullptr) {
      DebugUtils::LogError(DebugType::Other, "GameLogic: the board template makes no board");
      boardArray.clear();
      return;
    }
    // The scene's layout would space the maps; here each sits one map width further right.
    copy->transform().SetLocalPosition({kMapSpacing * static_cast<float>(m), 0, 0});
    // The slot is filled before Create runs, so the board can already be found under its map index
    // while it sets itself up.
    boardArray[static_cast<std::size_t>(m)] = built;
    built->Create(m);
  }
}

void GameLogic::StartPreview() {
  UpdateManager* loop = UpdateManager::Instance();
  if (loop == nullptr) {
    DebugUtils::LogError(DebugType::Other, "GameLogic: no frame loop; the level starts at once");
    Init();
    return;
  }
  float clock = 0.0f;
  loop->AddUpdateToManager(std::make_shared<ActionUpdate>(
      [clock, self = engine::Handle<GameLogic>(this)](float deltaTime) mutable {
        // Returning false keeps the update running, true ends it. The test comes before the
        // addition, so with frames of 0.25 seconds the fifth call still adds, reaching 1.25, and
        // the sixth one moves on.
        if (clock <= kPreviewTime) {
          clock += deltaTime;
          return false;
        }
        GameLogic* logic = self.get();
        if (logic == nullptr) return true;
        UpdateManager* frames = UpdateManager::Instance();
        Board* board = logic->currentBoard.get();
        // Several maps take precedence over several areas, and a level with neither goes straight
        // to Init. The pan over the maps gets a fixed 2 seconds, however many there are.
        if (logic->levelData.boardData.size() > 1 && frames != nullptr) {
          frames->AddMessageToLogicUpdate(LogicMessageEvent(LogicMessageType::ShowAllMap, engine::Handle<Board>(board)));
          Timer::Schedule(logic, kMapPreviewTime, [self] {
            if (GameLogic* l = self.get()) l->Init();
          });
        } else if (board != nullptr && board->AreaPosDic.size() > 1 && frames != nullptr) {
          // Two seconds for each step from one area to the next: 2 areas wait 2 seconds, 3 areas
          // wait 4.
          const auto areas = static_cast<float>(board->AreaPosDic.size());
          frames->AddMessageToLogicUpdate(LogicMessageEvent(LogicMessageType::ShowAllArea, engine::Handle<Board>(board)));
          Timer::Schedule(logic, 2.0f * areas - 2.0f, [self] {
            if (GameLogic* l = self.get()) l->Init();
          });
        } else {
          logic->Init();
        }
        return true;
      }));
}

bool GameLogic::LoadSaveData() {
  const int32_t n = GetLevelIndexForLoad();
  // Set before loading, so the record names the level even when the load fails; the other fields
  // are written only after a successful load.
  levelData.level = n;
  DebugUtils::Log(DebugType::Other, "Levels/Level_" + std::to_string(n));
  LevelParseResult parsed = LevelLoader::Load(n);
  if (!parsed.ok()) {
    DebugUtils::LogError(DebugType::IO, "GameLogic: level " + std::to_string(n) + " cannot be played: " +
                                            parsed.error);
    return false;
  }
  engine::Debug::Log(std::string("levelDataLoadFrom ") + (parsed.fromOverride ? "ab" : "local"));
  LevelData& read = *parsed.level;
  levelData.move = read.move;
  levelData.hard = read.hard;
  // The weights of an earlier attempt since the last win stay, with their adjustments.
  if (!GlobalVariables::probabilityList) GlobalVariables::probabilityList = read.probabilityList;
  levelData.probabilityList = *GlobalVariables::probabilityList;
  levelData.skillProbabilityList = std::move(read.skillProbabilityList);
  // Copied twice, not moved, because both lists start from the same targets.
  levelData.targetList = read.targetList;
  levelData.targetListByCollect = read.targetList;
  levelData.boardData = std::move(read.boardData);
  // The level's own working copy, taken from the weights kept across attempts and not directly
  // from the file. AdjustHard follows, for levels up to 100, once the lists are in place.
  probabilityList = *GlobalVariables::probabilityList;
  if (levelData.level <= 100) AdjustHard(GlobalVariables::ChallenageNum);
  return true;
}

int32_t GameLogic::GetLevelIndexForLoad() const {
  // An override of 0 or below means none is set, and the player's progress is used even in
  // tournament mode. OnDestroy puts it back to 0.
  if (GlobalVariables::CurrentGameMode == GameMode::Tournament && GlobalVariables::TournamentLevelOverride > 0) {
    return GlobalVariables::TournamentLevelOverride;
  }
  return UserDataManager::Instance().GetProgress();
}

void GameLogic::LeaveUnplayableLevel() {
  if (unplayableLevelHandler) {
    unplayableLevelHandler();
  } else {
    DebugUtils::LogError(DebugType::Other, "GameLogic: nothing takes the player away from the level");
  }
}

void GameLogic::Init() {
  engine::Debug::Log("GameLogic: Init");
  if (DialogOpener* dialogs = DialogOpener::Instance()) {
    dialogs->ShowDialog(DialogType::TargetNoticeDlg, tarIDArray, DialogType::None);
  } else {
    DebugUtils::LogError(DebugType::Other, "GameLogic: no dialog manager for the target notice");
  }
  // A second call opens the notice again but must not register the handlers twice. The flag also
  // tells OnDestroy whether there is anything to unregister.
  if (subscribed_) return;
  subscribed_ = true;
  MessageDispatcher& bus = MessageDispatcher::Instance();
  for (const auto& [type, handler] : Handlers()) bus.RegisterMessageHandler(type, handler);
  WatchReportKey();
}

std::vector<std::pair<MessageDispatcherType, MessageHandler>> GameLogic::Handlers() {
  using T = MessageDispatcherType;
  // Init and OnDestroy both walk this one table, so what is registered is also unregistered. A new
  // message belongs here and not in either loop; otherwise the bus could keep a handler that
  // points to a destroyed controller.
  return {{T::SwitchElement, MessageHandler(this, &GameLogic::StopTip)},
          {T::DoubleClickSuccess, MessageHandler(this, &GameLogic::StopTip)},
          {T::CreateOneJewel, MessageHandler(this, &GameLogic::TryToMoveCamera)},
          {T::RemoveOneJewel, MessageHandler(this, &GameLogic::TryToMoveCamera)},
          {T::JewelArrivalNextArea, MessageHandler(this, &GameLogic::TryToMoveCamera)},
          {T::PlayerCanPlay, MessageHandler(this, &GameLogic::EnableOrDeEnablePlayerControll)},
          {T::MoveArea, MessageHandler(this, &GameLogic::MoveArea)},
          {T::MoveMap, MessageHandler(this, &GameLogic::MoveMap)},
          {T::GameStart, MessageHandler(this, &GameLogic::GameStart)},
          {T::GameEnd, MessageHandler(this, &GameLogic::GameEnd)}};
}

void GameLogic::GameStart(MessageDispatcherType, const std::any&) {
  engine::Debug::Log("GameLogic: GameStart");
  MessageDispatcher::Instance().SendMessage(MessageDispatcherType::InitSkillPanel);

  std::vector<Combo> pieces;
  if (UserDataManager::Instance().GetIsComboing()) {
    const auto& rewards = PlayGameData::Instance().ComboReward;
    if (const auto found = rewards.find(GlobalVariables::ComboNum()); found != rewards.end()) {
      // A copy, so the boosters added below do not change the reward table in the configuration. A
      // combo number without an entry gives no pieces.
      pieces = found->second;
    }
  }
  // The flag is cleared once its piece is queued, so another GameStart in this level does not
  // place it again.
  if (CreateAreabomb) {
    pieces.push_back({ElementType::AreaBomb, 1});
    CreateAreabomb = false;
    boosterUsageData[0] = 1;
  }
  if (CreateColorBomb) {
    pieces.push_back({ElementType::ColorBomb, 1});
    CreateColorBomb = false;
    boosterUsageData[1] = 1;
  }

  float delay = kBoosterDelay;
  // With nothing to place and no double bees there is nothing to wait for, so play starts at once.
  // Pieces alone wait 1 second; double bees wait 3, with or without pieces.
  if (BeeLevel == 1 && pieces.empty()) {
    StartLogic();
    return;
  }
  if (BeeLevel == 2) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudioEffect("booster3_double_bee", false, 1.0f);
    if (engine::GameObject* bees = yifener.get()) bees->SetActive(true);
    boosterUsageData[2] = 1;
    delay = kDoubleBeeDelay;
  }
  if (Board* board = currentBoard.get()) {
    for (const Combo& piece : pieces) {
      for (int32_t i = 0; i < piece.num; ++i) board->RandomOneCellToCreateCustomElement(static_cast<int>(piece.type));
    }
  }
  UpdateManager* loop = UpdateManager::Instance();
  if (loop == nullptr) {
    StartLogic();
    return;
  }
  float clock = 0.0f;
  loop->AddUpdateToManager(std::make_shared<ActionUpdate>(
      [clock, delay, self = engine::Handle<GameLogic>(this)](float deltaTime) mutable {
        // The test comes first here too: with a delay of 1 second and frames of 0.25, four calls
        // add up to 1.0 and the fifth starts play.
        if (clock >= delay) {
          if (GameLogic* logic = self.get()) logic->StartLogic();
          return true;
        }
        clock += deltaTime;
        return false;
      }));
}

void GameLogic::StartLogic() {
  // Input is switched by message: the table in Handlers routes it to
  // EnableOrDeEnablePlayerControll, so it reaches this controller only after Init has subscribed.
  MessageDispatcher::Instance().SendMessage(MessageDispatcherType::PlayerCanPlay, true);
}

void GameLogic::OnDestroy() {
  // These resets stand before the subscription check so that they also run for a controller that
  // never reached Init, such as one whose level could not be loaded. Otherwise the next level
  // would inherit the tournament mode and level number.
  GlobalVariables::CurrentGameMode = GameMode::Normal;
  GlobalVariables::TournamentLevelOverride = 0;
  GlobalVariables::TournamentIsLoseResult = false;
  GlobalVariables::TournamentScoreBeforeLose = 0;
  if (!subscribed_) return;
  MessageDispatcher& bus = MessageDispatcher::Instance();
  for (const auto& [type, handler] : Handlers()) bus.UnRegisterMessageHandler(type, handler);
  subscribed_ = false;
}

void GameLogic::SetTotleMoveCount(int32_t value) {
  totleMoveCount = value;
  if (LevelDisplay* ui = LevelDisplay::Instance()) ui->SetMoveText(levelData.move - value);
  // Whatever routine coroutin holds is stopped at every change of the count, before the new count
  // is judged.
  StopRoutine(coroutin);
  if (totleMoveCount < levelData.move) {
    // Taken while moves remain: with a limit of 20, a value of 19 ends here. A value of 20 goes to
    // the branch below, which arranges the loss unless the level is already won.
    isDestroyAnyThing = true;
  } else if (!isFinish) {
    if (Board* board = currentBoard.get()) {
      ProcessTool::GameEndUIDeal(*board, [self = engine::Handle<GameLogic>(this)] {
        if (GameLogic* logic = self.get()) logic->LoseAction();
      }, kLoseWait);
    }
  }
}

void GameLogic::SettipTarget(std::shared_ptr<RemoveCheckInfo> value) {
  _tipTarget = std::move(value);
  // Clearing the hint keeps the last real one in EffectTipTarget; SetBomb does the same with
  // EffectTipBomb. isDie clears both at its start, so the Effect fields outlast a new search.
  if (_tipTarget) EffectTipTarget = _tipTarget;
}

void GameLogic::SetBomb(Element* value) {
  bomb = value;
  if (value != nullptr) EffectTipBomb = value;
}

void GameLogic::SetdropType(DropType value) {
  _dropType = value;
  if (value != DropType::None) {
    MessageDispatcher::Instance().SendMessage(MessageDispatcherType::SelectedDrop, value);
  }
}

void GameLogic::DropUsed(DropType type, bool isSuccessful) {
  if (LevelDisplay* display = LevelDisplay::Instance()) {
    display->DropUsed(type, isSuccessful);
  }
}

void GameLogic::SetLevelInfo() {
  // Entry 0 is a filler, so real targets start at index 1. A targetList of 0, 5, 0, 3 gives 0, 1,
  // 3: the filler, then the ids whose amount is not zero.
  tarIDArray.assign(1, 0);
  for (std::size_t i = 0; i < levelData.targetList.size(); ++i) {
    if (levelData.targetList[i] != 0) tarIDArray.push_back(static_cast<int32_t>(i));
  }
}

bool GameLogic::isDie(Board& board) {
  SetBomb(nullptr);
  SettipTarget(nullptr);
  for (int r = board.levelRowStart; r <= board.levelRowEnd; ++r) {
    for (int c = board.levelColEnd; c >= board.levelColStart; --c) {
      Cell* cell = board.CellAt(r, c);
      Element* e = cell != nullptr ? cell->element() : nullptr;
      if (e == nullptr || e->type() <= 0 || cell->Blocked()) continue;
      if (IsBombType(e->type())) {
        const Element* found = Bomb();
        // The bomb with the highest type is kept, and an equal one met later does not replace it.
        // The scan goes on after a bomb is found, so the best swap is known as well.
        if (found == nullptr || found->type() < e->type()) SetBomb(e);
      }
      for (Cell* n : GetHaveElementAndCellTool::GetCellAround4(board, r, c)) {
        Element* p = n->element();
        if (p == nullptr || !n->isTopElementClear() || !IsSwappableType(p->type())) continue;
        // A trial swap, undone before the next one: the search never changes the board.
        Seat(*cell, p);
        Seat(*n, e);
        std::shared_ptr<RemoveCheckInfo> info = RemoveMatchTool::RemoveMatchCheck(board, *p, false);
        info->otherList.emplace_back(e);
        SetTipTarget(info);
        // Both pieces must go back before the next neighbour is tried, since e and cell are used
        // again for up to four trials.
        Seat(*cell, e);
        Seat(*n, p);
      }
    }
  }
  // An unblocked bomb is a move in itself, so the swaps do not matter then. Without one, a best
  // hint of type -1 means that no trial rated higher, which counts as dead.
  if (Bomb() != nullptr) return false;
  return !tipTarget() || tipTarget()->type == -1;
}

void GameLogic::SetTipTarget(const std::shared_ptr<RemoveCheckInfo>& info) {
  // A list with a single piece is no match. Others are ranked by type first and by totalWeight
  // only between equal types, so a heavy match never beats one of a higher type.
  if (!info || !info->list || info->list->size() == 1 || info->otherList.empty()) return;
  const RemoveCheckInfo* current = tipTarget().get();
  if (current == nullptr || info->type > current->type ||
      (info->type == current->type && info->totalWeight > current->totalWeight)) {
    SettipTarget(info);
  }
}

bool GameLogic::IsRefeshElementByInit(Board& board) {
  if (!isDie(board)) return false;
  DebugUtils::Log(DebugType::Other, "死局！");
  board.RefreshBoard();
  for (int i = 0; i < kExtraReshuffles; ++i) {
    // The first pass judges the reshuffle made above the loop. With 11 passes, each reshuffling
    // again if the board is still dead, the total stays at 12.
    if (!isDie(board)) {
      DebugUtils::Log(DebugType::Other, "刷新成功！");
      return true;
    }
    board.RefreshBoard();
  }
  DebugUtils::LogError(DebugType::Other, "刷新次数过多，场景中无法形成可消除组合！");
  // The same result as after a successful reshuffle, so a caller cannot read from it that the
  // board is playable; only the log tells the two apart.
  return true;
}

}  // namespace game
