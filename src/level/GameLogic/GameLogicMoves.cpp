// The level controller's heartbeat: the player's taps and drags, the settle watch, the end of a
// move, the moves between areas and maps, and the visible reshuffle of a dead board.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "board/AreaMoveTool.h"
#include "board/Board.h"
#include "board/BoardMessages.h"
#include "board/Cell.h"
#include "board/Element.h"
#include "board/ElementRemoveInfo.h"
#include "board/messages/RemoveElementListMessage.h"
#include "board/messages/SwitchMessage.h"
#include "core/app/ActionUpdate.h"
#include "core/assets/AudioManager.h"
#include "core/log/DebugType.h"
#include "core/log/DebugUtils.h"
#include "core/events/LogicMessageEvent.h"
#include "core/events/MessageDispatcher.h"
#include "core/config/PlayGameData.h"
#include "core/app/UpdateManager.h"
#include "engine/render/Camera.h"
#include "engine/physics/Collider2D.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/loop/Time.h"
#include "level/GameLogic/GameLogic.h"
#include "level/MoveAreaInfo.h"
#include "rules/BoardStep.h"
#include "rules/DealElementTool.h"
#include "rules/GetHaveElementAndCellTool.h"
#include "rules/ProcessTool.h"
#include "rules/SkillManager.h"

namespace game {

namespace {

// The pieces a tap can select: the colours, the bombs, shells, jewels and chests.
bool IsSelectable(int type) {
  // SelectionStep turns away a type outside these groups, such as 8 or 15, before it touches the
  // current selection.
  return (type >= 1 && type <= 7) || (type >= 10 && type <= 14) || type == 21 || type == 22 ||
         type == 51 || type == 52 || type == 61 || type == 62;
}

// The handlers here read the payload with any_cast, which needs the exact type: PlayerCanPlay
// expects a bool, MoveArea and MoveMap a MoveAreaInfo. With another type they return without
// acting.
void Send(MessageDispatcherType type, std::any arg = {}) {
  MessageDispatcher::Instance().SendMessage(type, std::move(arg));
}

void PlaySound(const std::string& name) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudioEffect(name, false, 1.0f);
}

// A null cell hides the marker; otherwise it is shown and moved onto the cell.
void ShowTapEffect(Board& board, const Cell* at) {
  engine::GameObject* tap = board.TapEffect.get();
  if (tap == nullptr) return;
  tap->SetActive(at != nullptr);
  if (at != nullptr) tap->transform().SetPosition(at->transform().position());
}

// 54 down to 51 for the first threshold the count reaches, else 50.
int Praise(int count, int awesome, int amazing, int terrific, int magnificent) {
  // Tested from the top down, so the thresholds must rise from awesome to magnificent. With 5, 10,
  // 15 and 20, a count of 12 fails the first two tests and gives 52.
  if (count >= magnificent) return 54;
  if (count >= terrific) return 53;
  if (count >= amazing) return 52;
  if (count >= awesome) return 51;
  return 50;
}

void AddItem(std::shared_ptr<ActionUpdate> item) {
  if (UpdateManager* loop = UpdateManager::Instance()) loop->AddUpdateToManager(std::move(item));
}

}  // namespace

// Marks the item finished for the update loop, which holds its own pointer, then drops the
// caller's. An empty routine is left alone, so callers need not check first.
void GameLogic::StopRoutine(std::shared_ptr<ActionUpdate>& routine) {
  if (routine) routine->isFinish = true;
  routine.reset();
}

// A pause holds back all four steps, and with them the settle, hint and click clocks that they
// advance by dt.
void GameLogic::Update() {
  if (!stepsMoves) return;
  if (const UpdateManager* loop = UpdateManager::Instance(); loop != nullptr && loop->isPause) return;
  const float dt = engine::Time::deltaTime();
  SettleWatch(dt);
  AutoMatchStep();
  TipStep(dt);
  TapStep(dt);
}

// Decides when a move has come to rest: enough time on StepFinish, no skill running and no piece
// moving. Fish and belts get their turn first, and only a later settled pass ends the move.
void GameLogic::SettleWatch(float deltaTime) {
  StepFinish += deltaTime;
  Board* board = currentBoard.get();
  if (board == nullptr) return;
  const SkillManager* skills = SkillManager::Instance();
  // The upper bound works with the huge value stored below: once a move has been closed,
  // StepFinish stays beyond 30000 and the end cannot fire again until the clock is set back.
  const bool settled = StepFinish > kSettleTime && StepFinish < 30000.0f &&
                       (skills == nullptr || !skills->isSkilling) && board->movingCount() <= 0;
  if (!settled) return;
  bool fishStarted = false;
  bool beltStarted = false;
  // The ready flag is lowered before the start, so the fish go once per move. PlayerControlFinish
  // raises it again, and the belts follow the same pattern.
  if (!board->FishCellDic.empty() && isMoveCountReduce && IsReadyToFindFish) {
    IsReadyToFindFish = false;
    StartFindFish(*board);
    fishStarted = true;
  }
  if (!board->transporterCellDic.empty() && isMoveCountReduce && IsReadyToTrasport) {
    IsReadyToTrasport = false;
    StartTransporter(*board);
    beltStarted = true;
  }
  // The fish and belts move the board again; the end of the move waits for them.
  if (fishStarted || beltStarted) return;
  // Parked before the call, so the following frames do not end the same move again.
  StepFinish = 300000000.0f;
  PlayerControlFinish(*board);
}

// Closes a settled move: spreads clouds, advances chests, picks the praise and hands over to
// AfterMoveEnd. The destroy flags and both counters describe this one move, so they are read first
// and cleared here for the next.
void GameLogic::PlayerControlFinish(Board& board) {
  // On a finished level this runs only if isFinishStep was raised, and the next line uses that up.
  if (isFinish && !isFinishStep) return;
  isFinishStep = false;
  canDropJewel = true;
  IsReadyToTrasport = true;
  IsReadyToFindFish = true;
  isMoveCountReduce = false;

  bool cloudSpread = false;
  if (isDestroyAnyThing) {
    if (currentWhiteCloudNum != 0 && !isDestroyWhiteCloud) {
      // Set even if no target is found, since it also decides the delay further down.
      cloudSpread = true;
      if (Element* piece = ProcessTool::GetWhiteCloudTarget(board)) {
        PlaySound("cloud_spread");
        piece->CreateStandard(41, true, true);
      }
    }
    if (currentBlackCloudNum != 0 && !isDestroyBlackCloud) {
      cloudSpread = true;
      const std::vector<Element*> targets = ProcessTool::GetBlackCloudTarget(board);
      // At most two pieces change. A null entry uses up one of the two places, as the index moves
      // on past it.
      for (std::size_t i = 0; i < targets.size() && i < 2; ++i) {
        Element* piece = targets[i];
        if (piece == nullptr) continue;
        PlaySound("cloud_spread");
        // A piece of colour 42 becomes 43; one of another colour becomes 42.
        piece->CreateStandard(piece->color == 42 ? 43 : 42, true, true);
      }
    }
    for (Cell* cell : ProcessTool::GetTreasures(board)) {
      Element* chest = cell != nullptr ? cell->element() : nullptr;
      if (chest == nullptr) continue;
      // A chest takes two steps: the first qualifying move end sets the flag, and a later one
      // finds it set and calls Upgrade.
      if (chest->isCanClose) {
        chest->Upgrade();
      } else {
        chest->isCanClose = true;
      }
    }
  }

  const DemoConfig& tuning = PlayGameData::Instance().gameConfig;
  const int removed = Praise(RemoveNum, tuning.awesomeRemoveNum, tuning.amazingRemoveNum,
                             tuning.terrificRemoveNum, tuning.magnificentRemoveNum);
  RemoveNum = 0;
  const int matched = Praise(matchNum, tuning.awesomeComborNum, tuning.amazingComborNum,
                             tuning.terrificComborNum, tuning.magnificentComborNum);
  matchNum = 0;
  float delay = 0.0f;
  // 50 from both means no praise was earned. Otherwise the better result is sent: 51 for removals
  // and 53 for matches sends 53, and the delay stays 0 even if a cloud spread.
  if (removed == 50 && matched == 50) {
    delay = cloudSpread ? kCloudDelay : 0.0f;
  } else {
    Send(MessageDispatcherType::PingYu, static_cast<int32_t>(std::max(removed, matched)));
  }
  AfterMoveEnd(delay);
  isDestroyWhiteCloud = false;
  isDestroyBlackCloud = false;
  isDestroyAnyThing = false;
}

void GameLogic::AfterMoveEnd(float delay) {
  // The delay may outlive the controller or its board, so both are looked up again through the
  // handle when the step runs.
  BoardStep::After(delay, [self = engine::Handle<GameLogic>(this)] {
    GameLogic* logic = self.get();
    Board* board = logic != nullptr ? logic->currentBoard.get() : nullptr;
    if (board == nullptr) return;
    const int maps = static_cast<int>(logic->boardArray.size());
    const int areas = static_cast<int>(board->data.areaList.size());
    // While a later map remains and no map move is running, the area branch is not tried, whatever
    // the target says. With three maps this holds for currMap 0 and 1; on map 2 the areas get
    // their turn.
    if (logic->currMap < maps - 1 && !logic->isMapMoving) {
      if (ProcessTool::targetIsZero(*board)) {
        // The return leaves the input off. MoveMap switches it off itself and gives it back when
        // the slide ends.
        Send(MessageDispatcherType::MoveMap, MoveAreaInfo(board, logic->currMap + 1));
        return;
      }
    } else if (board->currArea < areas - 1 && !logic->isAreaMoving) {
      if (ProcessTool::targetIsZero(*board)) {
        Send(MessageDispatcherType::MoveArea, MoveAreaInfo(board, board->currArea + 1));
        return;
      }
    }
    // A dead board gives the input back itself once it is reshuffled.
    if (!logic->IsRefeshElement(*board)) Send(MessageDispatcherType::PlayerCanPlay, true);
  });
}

// Turns a mouse press into a booster hit, a selection or a swap. The press must pass the click
// cooldown and find the board at rest, and then hit a piece in the current area while the player
// may play.
void GameLogic::TapStep(float deltaTime) {
  currentClickCD += deltaTime;
  Board* current = currentBoard.get();
  const bool pressed = engine::Input::GetMouseButtonDown(0);
  if (!(pressed && currentClickCD > pressClickCD && current != nullptr && current->movingCount() == 0)) {
    // A release ends the drag here, even while pieces are moving or the cooldown is still running.
    if (current != nullptr && engine::Input::GetMouseButtonUp(0)) {
      if (Element* dragging = current->currentDragElem.get()) {
        dragging->dragged = false;
        current->currentDragElem = nullptr;
      }
    }
    return;
  }
  // Restarted before the hit test, so a press on empty space also counts against the cooldown.
  currentClickCD = 0.0f;
  const engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) return;
  const engine::Vector3 screen = engine::Input::mousePosition();
  // The depth is the camera's distance from the plane z = 0: a camera at z = -10 passes 10. The
  // point then lies on the board's plane, and z is set to exactly 0.
  engine::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, -camera->transform().position().z});
  world.z = 0.0f;
  engine::Collider2D* hit = engine::Physics2D::OverlapPoint({world.x, world.y});
  Element* piece = hit != nullptr ? hit->GetComponent<Element>() : nullptr;
  if (piece == nullptr || !isUserCanPlay) return;
  Board* board = piece->board.get();
  if (board == nullptr || !GetHaveElementAndCellTool::CheckCellInCrrentArea(*board, *piece)) return;
  Cell* cell = board->CellAt(piece->row(), piece->col());
  if (cell == nullptr) return;
  // The booster code may destroy the piece, so this handle is checked before the plain reference
  // is used again for the selection.
  const engine::Handle<Element> tapped(piece);
  if (dropType() == DropType::Spoon || dropType() == DropType::Hammer) BoosterHit(*board, *cell);
  if (tapped.get() == nullptr) return;
  SelectionStep(*board, *cell, *piece, world);
}

void GameLogic::BoosterHit(Board& board, Cell& cell) {
  // Read once at the start, because the delayed step below needs the booster that was used, even
  // if DropUsed changes the current one.
  const DropType used = dropType();
  ShowTapEffect(board, nullptr);
  const engine::Vector3 at = cell.transform().position();
  BoardMessages::Render(used == DropType::Spoon ? RenderMessageType::SpoonHit : RenderMessageType::HammerHit, at);
  DropUsed(used, true);
  Send(MessageDispatcherType::DoubleClickSuccess, engine::Handle<Board>(&board));
  // Counts the pending hit as movement. Until the matching decrease, TapStep accepts no new press
  // and SettleWatch does not end the move.
  board.SetmovingCount(board.movingCount() + 1);
  float clock = 0.0f;
  AddItem(std::make_shared<ActionUpdate>(
      [clock, used, b = engine::Handle<Board>(&board), c = engine::Handle<Cell>(&cell)](float dt) mutable {
        if (clock < kBoosterHitTime) {
          clock += dt;
          return false;
        }
        Board* target = b.get();
        Cell* hitCell = c.get();
        if (target == nullptr) return true;
        // If the cell is gone the hit is skipped, but the moving count is still lowered; otherwise
        // the board would never count as settled.
        if (hitCell != nullptr) {
          if (used == DropType::Spoon) {
            std::vector<ElementRemoveInfo> list;
            list.emplace_back(engine::Handle<Cell>(hitCell), false, true, false, 0.2f, std::nullopt, -1, -1, true);
            BoardMessages::Logic(LogicMessageType::RemoveElementList,
                                 RemoveElementListMessage(std::move(list), 0.0f, b, 0.0f, {}, -1));
          } else {
            // The hammer clears the row and the column through the cell, where the spoon sends a
            // removal list with just that one cell.
            DealElementTool::RemoveRow(*target, hitCell->row, hitCell->col, hitCell->isHavaGrass, -1);
            DealElementTool::RemoveCol(*target, hitCell->row, hitCell->col, hitCell->isHavaGrass, -1);
          }
        }
        target->SetmovingCount(target->movingCount() - 1);
        return true;
      }));
}

// A first tap selects, a second tap on the same piece acts as a double click, and a tap on a
// neighbour of the selected piece asks for a swap. A tap farther away moves the selection.
void GameLogic::SelectionStep(Board& board, Cell& cell, Element& piece, engine::Vector3 world) {
  if (cell.Blocked() || !IsSelectable(piece.type()) || piece.moving()) return;
  Element* selected = board.currentTouchElem.get();
  // With the glove active a second tap skips this branch.
  if (isCanDoubleActiveBomb && dropType() != DropType::Glove && selected == &piece) {
    // Cleared before the call, so the double click starts with no selection left on the board.
    board.currentTouchElem = nullptr;
    piece.ProcessDoubleClick();
    return;
  }
  if (selected == nullptr || !GetHaveElementAndCellTool::ElementsIsNeighbor(*selected, piece)) {
    board.currentTouchElem = &piece;
    board.currentDragElem = &piece;
    piece.dragged = true;
    piece.dragStartPos = world;
    ShowTapEffect(board, &cell);
    // Without this the previous selection's countdown would keep running and clear the new one too
    // early.
    StopRoutine(co);
    // The countdown starts from an item of its own, which stores it in co so that the next
    // selection can stop it.
    AddItem(std::make_shared<ActionUpdate>(
        [self = engine::Handle<GameLogic>(this), b = engine::Handle<Board>(&board)](float) {
          GameLogic* logic = self.get();
          if (logic != nullptr && b.get() != nullptr) logic->co = logic->CancelCurrentTouchElem(*b);
          return true;
        }));
    return;
  }
  if (selected->moving() || piece.moving()) return;
  ShowTapEffect(board, nullptr);
  const Direction dir = GetHaveElementAndCellTool::GetDirToElements(*selected, piece);
  BoardMessages::Logic(LogicMessageType::SwitchElement,
                       SwitchMessage(&board, selected, &piece, true, dir));
  // Cleared only after the message has been built from the selected piece, so the next tap starts
  // a new selection.
  board.currentTouchElem = nullptr;
}

// Drops the selection once kSelectionTime has passed. The returned item is the one the loop runs,
// so passing it to StopRoutine cancels the countdown.
std::shared_ptr<ActionUpdate> GameLogic::CancelCurrentTouchElem(Board& board) {
  float clock = 0.0f;
  auto item = std::make_shared<ActionUpdate>([clock, b = engine::Handle<Board>(&board)](float dt) mutable {
    if (clock <= kSelectionTime) clock += dt;
    if (clock <= kSelectionTime) return false;
    if (Board* target = b.get()) {
      target->currentTouchElem = nullptr;
      // The marker goes with the selection it showed.
      ShowTapEffect(*target, nullptr);
    }
    return true;
  });
  AddItem(item);
  return item;
}

void GameLogic::EnableOrDeEnablePlayerControll(MessageDispatcherType, const std::any& obj) {
  const bool* on = std::any_cast<bool>(&obj);
  if (on == nullptr) return;
  // Play cannot be switched on once the level is over or the moves are used up: with 20 moves
  // allowed, a count of 20 is refused. The flags then keep their values. Switching off is not
  // restricted.
  if (*on && (isFinish || totleMoveCount >= levelData.move)) return;
  isUserCanPlay = *on;
  // A shown or waiting hint is withdrawn in both directions, on as well as off.
  StopTip(MessageDispatcherType::PlayerCanPlay, engine::Handle<Board>(currentBoard));
  isTipEnable = *on;
  // A hint the switch took off comes back after a full rest: at a level's start it fired while
  // the target notice was up, and the first rest would otherwise show none.
  if (*on && isTiping) {
    isTiping = false;
    currentTipWaitCD = 0.0f;
    // TipStep empties both records when it acts, so the board is examined here only if neither has
    // been filled since. The answer itself is not used.
    if (!tipTarget() && Bomb() == nullptr) {
      if (Board* board = currentBoard.get()) isDie(*board);
    }
  }
}

void GameLogic::MoveArea(MessageDispatcherType, const std::any& obj) {
  const auto* info = std::any_cast<MoveAreaInfo>(&obj);
  Board* board = info != nullptr ? info->board.get() : nullptr;
  if (board == nullptr) return;
  board->currArea = info->newAreaIndex;
  Send(MessageDispatcherType::PlayerCanPlay, false);
  AreaMoveTool::SetAnchorPoint(*board, board->currArea, true);
}

void GameLogic::MoveMap(MessageDispatcherType, const std::any& obj) {
  const auto* info = std::any_cast<MoveAreaInfo>(&obj);
  engine::Transform* parent = BoardParent.get();
  if (info == nullptr || parent == nullptr) return;
  const int to = info->newAreaIndex;
  // Checked before anything changes, so a bad index leaves the map, the input and the board as
  // they were.
  if (to < 0 || to >= static_cast<int>(boardArray.size())) {
    DebugUtils::LogError(DebugType::Other, "GameLogic: no map " + std::to_string(to) + " to move to");
    return;
  }
  Send(MessageDispatcherType::PlayerCanPlay, false);
  // A message without an old index starts from the current map, so this must be read before
  // currMap changes below.
  const int from = info->oldAreaIndex == MoveAreaInfo::kNoOldIndex ? currMap : info->oldAreaIndex;
  const engine::Vector3 at = parent->localPosition();
  currMap = to;
  isMapMoving = true;
  // Moving forward shifts the parent left: from map 0 to 1 by one kMapSpacing, from 0 to 2 by two.
  // Going back gives a positive shift.
  const engine::Vector3 target{static_cast<float>(from - to) * kMapSpacing + at.x, at.y, at.z};
  AreaMoveTool::DoMapChange(*parent, target, kMapMoveTime, [self = engine::Handle<GameLogic>(this)] {
    GameLogic* logic = self.get();
    if (logic == nullptr) return;
    // The board changes only when the slide ends, though currMap changed at its start. It must
    // come before the message, whose handler works on currentBoard.
    logic->currentBoard = logic->boardArray[static_cast<std::size_t>(logic->currMap)];
    Send(MessageDispatcherType::PlayerCanPlay, true);
    logic->isMapMoving = false;
  });
}

// Moves the view to the area that holds the first jewel found, row by row, that has not been
// removed.
void GameLogic::TryToMoveCamera(MessageDispatcherType, const std::any& obj) {
  const auto* handle = std::any_cast<engine::Handle<Board>>(&obj);
  Board* board = handle != nullptr ? handle->get() : nullptr;
  const Board* current = currentBoard.get();
  if (board == nullptr || current == nullptr) return;
  Element* jewel = nullptr;
  for (int r = 0; r < current->MaxRow && jewel == nullptr; ++r) {
    for (int c = 0; c < current->MaxCol; ++c) {
      const Cell* cell = board->CellAt(r, c);
      if (cell != nullptr && cell->HaveJewel() && cell->element() != nullptr && !cell->element()->removed) {
        jewel = cell->element();
        break;
      }
    }
  }
  // With no jewel on the board the view returns to area 0, unless goal 22 is already complete.
  if (jewel == nullptr) {
    if (ProcessTool::isCollectFinish(22)) return;
    Send(MessageDispatcherType::MoveArea, MoveAreaInfo(board, 0));
    return;
  }
  // A jewel in view is enough to stay, except where the next area also covers it; then the search
  // below runs.
  if (GetHaveElementAndCellTool::CheckCellInCrrentArea(*board, *jewel) &&
      !GetHaveElementAndCellTool::CheckCellInCustomArea(*board, *jewel, board->currArea + 1)) {
    return;
  }
  // Searched from the last area down, so where areas overlap the higher index wins: a jewel in
  // areas 1 and 2 leads to 2. If no area holds it, nothing is sent.
  for (int a = static_cast<int>(board->data.areaList.size()) - 1; a >= 0; --a) {
    if (GetHaveElementAndCellTool::CheckCellInCustomArea(*board, *jewel, a)) {
      Send(MessageDispatcherType::MoveArea, MoveAreaInfo(board, a));
      return;
    }
  }
}

// Returns true when the board is dead and this method has taken charge of the input, which it
// hands back after the reshuffle. AfterMoveEnd relies on that and enables play itself only on
// false.
bool GameLogic::IsRefeshElement(Board& board) {
  if (!isDie(board)) return false;
  DebugUtils::Log(DebugType::Other, "死局！");
  Send(MessageDispatcherType::PlayerCanPlay, false);
  const engine::Handle<Board> handle(&board);
  BoardMessages::Render(RenderMessageType::RefreshElement, handle);
  BoardStep::After(kReshuffleTime, [self = engine::Handle<GameLogic>(this), handle] {
    GameLogic* logic = self.get();
    Board* target = handle.get();
    if (logic == nullptr || target == nullptr) return;
    target->RefreshBoard();
    int extra = 0;
    // The first reshuffle is not counted, so the board is shuffled at most kExtraReshuffles + 1
    // times, and the loop stops early once a move exists.
    while (extra < kExtraReshuffles && logic->isDie(*target)) {
      target->RefreshBoard();
      ++extra;
    }
    if (extra < kExtraReshuffles) {
      DebugUtils::Log(DebugType::Other, "刷新成功！");
    } else {
      DebugUtils::LogError(DebugType::Other, "刷新次数过多，场景中无法形成可消除组合！");
    }
    BoardStep::After(kReshuffleEndTime, [handle] {
      // Sent whatever the outcome and even if the board is gone, so the player is not left locked
      // out. Only the closing effect needs the board.
      Send(MessageDispatcherType::PlayerCanPlay, true);
      if (handle.get() != nullptr) BoardMessages::Render(RenderMessageType::FinishRefreshElement, handle);
    });
  });
  return true;
}

}  // namespace game
