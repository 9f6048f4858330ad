// The level controller of the game scene: its level state and the move search.
#include "level/GameLogic.h"

#include <memory>
#include <string>
#include <utility>

#include "board/Board.h"
#include "board/Cell.h"
#include "board/Direction.h"
#include "board/Element.h"
#include "board/messages/ProcessDoubleClick.h"
#include "board/messages/SwitchMessage.h"
#include "core/DebugType.h"
#include "core/DebugUtils.h"
#include "core/DialogOpener.h"
#include "core/GlobalVariables.h"
#include "core/LogicMessageEvent.h"
#include "core/MessageDispatcher.h"
#include "core/PlayGameData.h"
#include "core/UpdateManager.h"
#include "core/UserDataManager.h"
#include "level/BoardLogicSteps.h"
#include "progression/LifeManager.h"
#include "rules/GetHaveElementAndCellTool.h"
#include "rules/LevelDisplay.h"
#include "rules/ProcessTool.h"
#include "rules/RemoveCheckInfo.h"
#include "rules/RemoveMatchTool.h"

namespace game {

namespace {

// Runs the state of a level: it publishes itself to the board rules, counts moves, credits the
// win, counts losses and searches the board for moves. Awake installs hooks through which the
// rules call back, and these look the controller up at call time. Moves used pass through
// SetTotleMoveCount, which at the limit leads to LoseAction unless the level is finished. isDie
// tries swaps and leaves the best bomb and hint behind, and IsRefeshElementByInit repeats it
// between reshuffles. While continueNum is 0, no loss has been counted and the end-of-level values
// can still be recorded.
bool IsBombType(int type) { return type >= 10 && type <= 14; }
bool IsSwappableType(int type) { return type >= 1 && type <= 14; }

// Puts the piece into the cell, taking the cell's row and column.
void Seat(Cell& cell, Element* piece) {
  // For a real piece both sides are updated, because the match check in isDie is handed the piece
  // and not its cell.
  cell.Setelement(piece);
  if (piece != nullptr) {
    piece->SetRow(cell.row);
    piece->SetCol(cell.col);
  }
}

}  // namespace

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
    // A missing controller counts as out of moves, and so does a used count at or above the limit.
    return logic == nullptr || logic->totleMoveCount >= logic->levelData.move;
  };
  RemoveCheckInfo::levelHooks.playSwap = [](Board* board, Element* moved, Element* partner) {
    if (UpdateManager* loop = UpdateManager::Instance()) {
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
}

// The record keeps moves used while the display gets moves left: with a limit of 20, a value of 19
// shows 1 and sets isDestroyAnyThing, and 20 shows 0 and arranges the loss. The callback holds a
// handle, so a controller destroyed during the wait is not called.
void GameLogic::SetTotleMoveCount(int32_t value) {
  totleMoveCount = value;
  if (LevelDisplay* ui = LevelDisplay::Instance()) ui->SetMoveText(levelData.move - value);
  if (totleMoveCount < levelData.move) {
    isDestroyAnyThing = true;
  } else if (!isFinish) {
    if (Board* board = currentBoard.get()) {
      ProcessTool::GameEndUIDeal(*board, [self = engine::Handle<GameLogic>(this)] {
        if (GameLogic* logic = self.get()) logic->LoseAction();
      }, kLoseWait);
    }
  }
}

void GameLogic::SettleAccounts(const std::vector<Cell*>& CellList, const std::vector<int>& TypeList) {
  // After a counted loss stepCount keeps its earlier value.
  if (continueNum == 0) stepCount = levelData.move - totleMoveCount;
  UserDataManager& record = UserDataManager::Instance();
  // Balances from before the credit. The sums below build on them, so they are read first; a
  // tournament win records them too but credits nothing here.
  initCoinsNum = record.GetCoin();
  initScrollNum = record.GetScrollNum();
  initBankNum = record.GetBankNum();
  if (GlobalVariables::CurrentGameMode == GameMode::Tournament) {
    SubmitTournamentWinBeforeDialog();
    return;
  }
  DebugUtils::Log(DebugType::Other, "Game Win Level " + std::to_string(record.GetProgress()));

  const DemoConfig& tuning = PlayGameData::Instance().gameConfig;
  // Any nonzero hard selects the hard coin amount, while the scrolls below need exactly 2: a level
  // with hard 1 pays hardCoinNum and normalBookNum.
  const int levelCoins = levelData.hard != 0 ? tuning.hardCoinNum : tuning.normalCoinNum;
  const int total = levelCoins + ProcessTool::GetAllCoin(TypeList) + ProcessTool::GetAllCoin(CellList);
  record.userData().scrollNum =
      initScrollNum + (levelData.hard == 2 ? tuning.hardBookNum : tuning.normalBookNum);
  record.TrackChange("scrollNum");
  record.SetCoin(initCoinsNum + total);
  record.SetBankNum(initBankNum + total * tuning.BankSaleMultiple);
  if (record.GetIsComboing()) GlobalVariables::SetComboNum(GlobalVariables::ComboNum() + 1);
  record.IncreaseLevel();
  if (!record.userData().unlimitedLife) LifeManager::AddUserLife(1, false);
  if (record.userData().tutorialProgress == 2) record.SetTutorialProgress(3);
  record.Save(true);
  GlobalVariables::LevelFirstPass = true;
}

// The submission goes to the tournament service, which comes with the online layer.
void GameLogic::SubmitTournamentWinBeforeDialog() {}

void GameLogic::LoseAction() {
  if (isFinish) return;
  DebugUtils::Log(DebugType::Other,
                  "Game Lose Level " + std::to_string(UserDataManager::Instance().GetProgress()));
  // Filled at the first loss only, since the counter is raised below. Entry 0 of tarIDArray is a
  // filler, so k starts at 1: with a targetList of 0, 5, 0, 3 the ids are 0, 1, 3 and target
  // starts with 5, 3.
  if (continueNum == 0) {
    for (std::size_t k = 1; k < tarIDArray.size() && k - 1 < target.size(); ++k) {
      const auto slot = static_cast<std::size_t>(tarIDArray[k]);
      target[k - 1] = slot < levelData.targetList.size() ? levelData.targetList[slot] : 0;
    }
  }
  ++continueNum;
  if (DialogOpener* dialogs = DialogOpener::Instance()) {
    dialogs->ShowDialog(DialogType::GameLoseDlg, {}, DialogType::None);
  }
}

void GameLogic::SettipTarget(std::shared_ptr<RemoveCheckInfo> value) {
  _tipTarget = std::move(value);
  // Clearing the hint leaves EffectTipTarget on the last real one.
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
        if (found == nullptr || found->type() < e->type()) SetBomb(e);
      }
      for (Cell* n : GetHaveElementAndCellTool::GetCellAround4(board, r, c)) {
        Element* p = n->element();
        if (p == nullptr || !n->isTopElementClear() || !IsSwappableType(p->type())) continue;
        // A trial swap, undone before the next one: the search never changes the board.
        Seat(*cell, p);
        Seat(*n, e);
        // Only p is checked, at its new place in cell. What e would match in n is tried when the
        // scan stands on n and looks back, if that cell passes the same tests.
        std::shared_ptr<RemoveCheckInfo> info = RemoveMatchTool::RemoveMatchCheck(board, *p, false);
        info->otherList.emplace_back(e);
        SetTipTarget(info);
        Seat(*cell, e);
        Seat(*n, p);
      }
    }
  }
  if (Bomb() != nullptr) return false;
  return !tipTarget() || tipTarget()->type == -1;
}

void GameLogic::SetTipTarget(const std::shared_ptr<RemoveCheckInfo>& info) {
  // A list of one piece is no match. Among the rest the higher type wins, then the higher
  // totalWeight; on a full tie the first one found stays.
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
    if (!isDie(board)) {
      DebugUtils::Log(DebugType::Other, "刷新成功！");
      return true;
    }
    board.RefreshBoard();
  }
  DebugUtils::LogError(DebugType::Other, "刷新次数过多，场景中无法形成可消除组合！");
  // True says that the board was dead on entry, not that it is playable now: it is also returned
  // when the reshuffles run out.
  return true;
}

}  // namespace game
